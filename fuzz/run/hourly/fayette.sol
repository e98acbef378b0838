 Soil file: FAYETTE (fayette.sol), 4 layers, hydrologic group B
 Soil Name: FAYETTE
 Soil Hydrologic Group: B
 Maximum rooting depth(mm)       1520.00
 Porosity fraction from which anions are excluded: 0.500
 Crack volume potential of soil: 0.020
 Texture and layer properties (one column per layer, top layer first):
 Depth                [mm]:      230.00      760.00     1270.00     1520.00
 Bulk Density Moist [g/cc]:        1.35        1.45        1.50        1.50
 Ave. AW Incl. Rock Frag  :        0.22        0.20        0.20        0.20
 Ksat. (est.)      [mm/hr]:       32.00       11.00       11.00       11.00
 Organic Carbon [weight %]:        1.80        0.50        0.20        0.10
 Clay           [weight %]:       18.00       30.00       26.00       22.00
 Silt           [weight %]:       72.00       62.00       66.00       70.00
 Sand           [weight %]:       10.00        8.00        8.00        8.00
 Rock Fragments   [vol. %]:        0.00        0.00        0.00        0.00
 Soil Albedo (Moist)      :        0.13        0.13        0.13        0.13
 Erosion K                :        0.37        0.37        0.37        0.37
 Salinity (EC, Not used)  :        0.00        0.00        0.00        0.00
