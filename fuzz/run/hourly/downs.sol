 Soil file: DOWNS (downs.sol), 3 layers, hydrologic group B
 Soil Name: DOWNS
 Soil Hydrologic Group: B
 Maximum rooting depth(mm)       1520.00
 Porosity fraction from which anions are excluded: 0.500
 Crack volume potential of soil: 0.020
 Texture and layer properties (one column per layer, top layer first):
 Depth                [mm]:      250.00     1120.00     1520.00
 Bulk Density Moist [g/cc]:        1.30        1.40        1.45
 Ave. AW Incl. Rock Frag  :        0.23        0.20        0.20
 Ksat. (est.)      [mm/hr]:       32.00       11.00       11.00
 Organic Carbon [weight %]:        2.20        0.60        0.20
 Clay           [weight %]:       20.00       30.00       24.00
 Silt           [weight %]:       72.00       64.00       68.00
 Sand           [weight %]:        8.00        6.00        8.00
 Rock Fragments   [vol. %]:        0.00        0.00        0.00
 Soil Albedo (Moist)      :        0.12        0.12        0.12
 Erosion K                :        0.37        0.37        0.37
 Salinity (EC, Not used)  :        0.00        0.00        0.00
