 Soil file: DICKINSON (dickinson.sol), 3 layers, hydrologic group B
 Soil Name: DICKINSON
 Soil Hydrologic Group: B
 Maximum rooting depth(mm)       1520.00
 Porosity fraction from which anions are excluded: 0.500
 Crack volume potential of soil: 0.010
 Texture and layer properties (one column per layer, top layer first):
 Depth                [mm]:      250.00      640.00     1520.00
 Bulk Density Moist [g/cc]:        1.45        1.55        1.60
 Ave. AW Incl. Rock Frag  :        0.14        0.11        0.06
 Ksat. (est.)      [mm/hr]:       55.00       70.00      150.00
 Organic Carbon [weight %]:        1.60        0.50        0.20
 Clay           [weight %]:       14.00       12.00        6.00
 Silt           [weight %]:       24.00       18.00        8.00
 Sand           [weight %]:       62.00       70.00       86.00
 Rock Fragments   [vol. %]:        0.00        0.00        2.00
 Soil Albedo (Moist)      :        0.15        0.15        0.15
 Erosion K                :        0.20        0.20        0.20
 Salinity (EC, Not used)  :        0.00        0.00        0.00
