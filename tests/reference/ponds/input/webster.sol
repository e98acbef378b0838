 Soil file: WEBSTER (webster.sol), 4 layers, hydrologic group C
 Soil Name: WEBSTER
 Soil Hydrologic Group: C
 Maximum rooting depth(mm)       1520.00
 Porosity fraction from which anions are excluded: 0.500
 Crack volume potential of soil: 0.050
 Texture and layer properties (one column per layer, top layer first):
 Depth                [mm]:      250.00      460.00      810.00     1520.00
 Bulk Density Moist [g/cc]:        1.30        1.35        1.45        1.55
 Ave. AW Incl. Rock Frag  :        0.21        0.19        0.18        0.17
 Ksat. (est.)      [mm/hr]:       10.00        9.00        9.00        9.00
 Organic Carbon [weight %]:        3.80        2.00        0.60        0.20
 Clay           [weight %]:       30.00       32.00       28.00       26.00
 Silt           [weight %]:       40.00       40.00       38.00       38.00
 Sand           [weight %]:       30.00       28.00       34.00       36.00
 Rock Fragments   [vol. %]:        0.00        0.00        1.00        2.00
 Soil Albedo (Moist)      :        0.06        0.06        0.06        0.06
 Erosion K                :        0.24        0.24        0.24        0.24
 Salinity (EC, Not used)  :        0.00        0.00        0.00        0.00
