 Soil file: HUBBARD (hubbard.sol), 2 layers, hydrologic group A
 Soil Name: HUBBARD
 Soil Hydrologic Group: A
 Maximum rooting depth(mm)       1520.00
 Porosity fraction from which anions are excluded: 0.500
 Crack volume potential of soil: 0.000
 Texture and layer properties (one column per layer, top layer first):
 Depth                [mm]:      460.00     1520.00
 Bulk Density Moist [g/cc]:        1.50        1.60
 Ave. AW Incl. Rock Frag  :        0.10        0.06
 Ksat. (est.)      [mm/hr]:      140.00      250.00
 Organic Carbon [weight %]:        1.20        0.30
 Clay           [weight %]:        8.00        4.00
 Silt           [weight %]:       12.00        6.00
 Sand           [weight %]:       80.00       90.00
 Rock Fragments   [vol. %]:        0.00        2.00
 Soil Albedo (Moist)      :        0.16        0.16
 Erosion K                :        0.15        0.15
 Salinity (EC, Not used)  :        0.00        0.00
