 Soil file: SOGN (sogn.sol), 2 layers, hydrologic group D
 Soil Name: SOGN
 Soil Hydrologic Group: D
 Maximum rooting depth(mm)        250.00
 Porosity fraction from which anions are excluded: 0.500
 Crack volume potential of soil: 0.010
 Texture and layer properties (one column per layer, top layer first):
 Depth                [mm]:      100.00      250.00
 Bulk Density Moist [g/cc]:        1.30        1.35
 Ave. AW Incl. Rock Frag  :        0.17        0.10
 Ksat. (est.)      [mm/hr]:       32.00       10.00
 Organic Carbon [weight %]:        3.50        1.50
 Clay           [weight %]:       22.00       25.00
 Silt           [weight %]:       40.00       38.00
 Sand           [weight %]:       38.00       37.00
 Rock Fragments   [vol. %]:       10.00       45.00
 Soil Albedo (Moist)      :        0.10        0.10
 Erosion K                :        0.28        0.28
 Salinity (EC, Not used)  :        0.00        0.00
