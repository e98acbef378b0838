 Soil file: NICOLLET (nicollet.sol), 5 layers, hydrologic group B
 Soil Name: NICOLLET
 Soil Hydrologic Group: B
 Maximum rooting depth(mm)       1520.00
 Porosity fraction from which anions are excluded: 0.500
 Crack volume potential of soil: 0.040
 Texture and layer properties (one column per layer, top layer first):
 Depth                [mm]:      200.00      430.00      690.00     1020.00     1520.00
 Bulk Density Moist [g/cc]:        1.35        1.40        1.45        1.55        1.60
 Ave. AW Incl. Rock Frag  :        0.20        0.19        0.18        0.17        0.16
 Ksat. (est.)      [mm/hr]:       12.00       10.00        9.00        9.00       11.00
 Organic Carbon [weight %]:        3.00        2.20        0.80        0.40        0.20
 Clay           [weight %]:       29.00       30.00       30.00       26.00       24.00
 Silt           [weight %]:       40.00       38.00       36.00       36.00       36.00
 Sand           [weight %]:       31.00       32.00       34.00       38.00       40.00
 Rock Fragments   [vol. %]:        1.00        1.00        2.00        2.00        3.00
 Soil Albedo (Moist)      :        0.08        0.08        0.08        0.08        0.08
 Erosion K                :        0.24        0.24        0.24        0.24        0.24
 Salinity (EC, Not used)  :        0.00        0.00        0.00        0.00        0.00
