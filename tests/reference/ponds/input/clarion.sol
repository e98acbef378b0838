 Soil file: CLARION (clarion.sol), 3 layers, hydrologic group B
 Soil Name: CLARION
 Soil Hydrologic Group: B
 Maximum rooting depth(mm)       1520.00
 Porosity fraction from which anions are excluded: 0.500
 Crack volume potential of soil: 0.020
 Texture and layer properties (one column per layer, top layer first):
 Depth                [mm]:      250.00      740.00     1520.00
 Bulk Density Moist [g/cc]:        1.40        1.50        1.60
 Ave. AW Incl. Rock Frag  :        0.19        0.17        0.15
 Ksat. (est.)      [mm/hr]:       32.00       32.00       11.00
 Organic Carbon [weight %]:        2.00        0.70        0.20
 Clay           [weight %]:       22.00       26.00       20.00
 Silt           [weight %]:       38.00       34.00       34.00
 Sand           [weight %]:       40.00       40.00       46.00
 Rock Fragments   [vol. %]:        2.00        3.00        5.00
 Soil Albedo (Moist)      :        0.12        0.12        0.12
 Erosion K                :        0.24        0.24        0.24
 Salinity (EC, Not used)  :        0.00        0.00        0.00
