 Soil file: DRUMMER (drummer.sol), 6 layers, hydrologic group C
 Soil Name: DRUMMER
 Soil Hydrologic Group: C
 Maximum rooting depth(mm)       1520.00
 Porosity fraction from which anions are excluded: 0.500
 Crack volume potential of soil: 0.050
 Texture and layer properties (one column per layer, top layer first):
 Depth                [mm]:      180.00      360.00      610.00      890.00     1170.00     1520.00
 Bulk Density Moist [g/cc]:        1.25        1.30        1.40        1.45        1.50        1.55
 Ave. AW Incl. Rock Frag  :        0.21        0.20        0.19        0.18        0.17        0.17
 Ksat. (est.)      [mm/hr]:       10.00        9.00        6.00        6.00        8.00       10.00
 Organic Carbon [weight %]:        3.50        2.90        1.20        0.60        0.30        0.20
 Clay           [weight %]:       30.00       32.00       30.00       27.00       24.00       20.00
 Silt           [weight %]:       58.00       56.00       55.00       52.00       50.00       50.00
 Sand           [weight %]:       12.00       12.00       15.00       21.00       26.00       30.00
 Rock Fragments   [vol. %]:        0.00        0.00        0.00        0.00        0.00        1.00
 Soil Albedo (Moist)      :        0.06        0.06        0.06        0.06        0.06        0.06
 Erosion K                :        0.28        0.28        0.28        0.28        0.28        0.28
 Salinity (EC, Not used)  :        0.00        0.00        0.00        0.00        0.00        0.00
