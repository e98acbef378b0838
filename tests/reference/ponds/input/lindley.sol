 Soil file: LINDLEY (lindley.sol), 4 layers, hydrologic group C
 Soil Name: LINDLEY
 Soil Hydrologic Group: C
 Maximum rooting depth(mm)       1520.00
 Porosity fraction from which anions are excluded: 0.500
 Crack volume potential of soil: 0.030
 Texture and layer properties (one column per layer, top layer first):
 Depth                [mm]:      180.00      410.00     1090.00     1520.00
 Bulk Density Moist [g/cc]:        1.45        1.50        1.60        1.65
 Ave. AW Incl. Rock Frag  :        0.18        0.17        0.15        0.14
 Ksat. (est.)      [mm/hr]:       11.00        4.50        3.00        3.00
 Organic Carbon [weight %]:        1.20        0.50        0.30        0.20
 Clay           [weight %]:       20.00       30.00       33.00       32.00
 Silt           [weight %]:       45.00       38.00       33.00       32.00
 Sand           [weight %]:       35.00       32.00       34.00       36.00
 Rock Fragments   [vol. %]:        2.00        3.00        4.00        5.00
 Soil Albedo (Moist)      :        0.13        0.13        0.13        0.13
 Erosion K                :        0.32        0.32        0.32        0.32
 Salinity (EC, Not used)  :        0.00        0.00        0.00        0.00
