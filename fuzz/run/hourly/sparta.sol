 Soil file: SPARTA (sparta.sol), 3 layers, hydrologic group A
 Soil Name: SPARTA
 Soil Hydrologic Group: A
 Maximum rooting depth(mm)       1520.00
 Porosity fraction from which anions are excluded: 0.500
 Crack volume potential of soil: 0.000
 Texture and layer properties (one column per layer, top layer first):
 Depth                [mm]:      300.00      860.00     1520.00
 Bulk Density Moist [g/cc]:        1.50        1.55        1.60
 Ave. AW Incl. Rock Frag  :        0.09        0.07        0.05
 Ksat. (est.)      [mm/hr]:      150.00      300.00      300.00
 Organic Carbon [weight %]:        1.00        0.40        0.10
 Clay           [weight %]:        6.00        5.00        3.00
 Silt           [weight %]:       10.00        6.00        3.00
 Sand           [weight %]:       84.00       89.00       94.00
 Rock Fragments   [vol. %]:        0.00        0.00        1.00
 Soil Albedo (Moist)      :        0.17        0.17        0.17
 Erosion K                :        0.17        0.17        0.17
 Salinity (EC, Not used)  :        0.00        0.00        0.00
