 Soil file: twelve-layer alluvium (deep.sol)
 Soil Name: DEEP ALLUVIUM
 Soil Hydrologic Group: C
 Maximum rooting depth(mm)        980.00
 Porosity fraction from which anions are excluded: 0.500
 Crack volume potential of soil: 0.040
 Texture and layer properties (one column per layer, top layer first):
 Depth                [mm]:      100.00      200.00      300.00      450.00      600.00      750.00      900.00     1050.00     1200.00     1400.00     1600.00     1800.00
 Bulk Density Moist [g/cc]:        1.35        1.36        1.37        1.38        1.39        1.40        1.41        1.42        1.43        1.44        1.45        1.46
 Ave. AW Incl. Rock Frag  :        0.20        0.20        0.20        0.20        0.20        0.20        0.20        0.20        0.20        0.20        0.20        0.20
 Ksat. (est.)      [mm/hr]:       10.00       10.00       10.00       10.00       10.00       10.00       10.00       10.00       10.00       10.00       10.00       10.00
 Organic Carbon [weight %]:        1.50        1.50        1.50        1.50        1.50        1.50        1.50        1.50        1.50        1.50        1.50        1.50
 Clay           [weight %]:       30.00       30.00       30.00       30.00       30.00       30.00       30.00       30.00       30.00       30.00       30.00       30.00
 Silt           [weight %]:       50.00       50.00       50.00       50.00       50.00       50.00       50.00       50.00       50.00       50.00       50.00       50.00
 Sand           [weight %]:       20.00       20.00       20.00       20.00       20.00       20.00       20.00       20.00       20.00       20.00       20.00       20.00
 Rock Fragments   [vol. %]:        0.00        0.00        0.00        0.00        0.00        0.00        0.00        0.00        0.00        0.00        0.00        0.00
 Soil Albedo (Moist)      :        0.11        0.11        0.11        0.11        0.11        0.11        0.11        0.11        0.11        0.11        0.11        0.11
 Erosion K                :        0.28        0.28        0.28        0.28        0.28        0.28        0.28        0.28        0.28        0.28        0.28        0.28
 Salinity (EC, Not used)  :        0.00        0.00        0.00        0.00        0.00        0.00        0.00        0.00        0.00        0.00        0.00        0.00
