 Soil file: TAMA (tama.sol), 5 layers, hydrologic group B
 Soil Name: TAMA
 Soil Hydrologic Group: B
 Maximum rooting depth(mm)       1520.00
 Porosity fraction from which anions are excluded: 0.500
 Crack volume potential of soil: 0.020
 Texture and layer properties (one column per layer, top layer first):
 Depth                [mm]:      200.00      430.00      760.00     1120.00     1520.00
 Bulk Density Moist [g/cc]:        1.30        1.35        1.40        1.45        1.45
 Ave. AW Incl. Rock Frag  :        0.23        0.22        0.21        0.20        0.20
 Ksat. (est.)      [mm/hr]:       32.00       32.00       11.00       11.00       11.00
 Organic Carbon [weight %]:        2.30        1.70        0.70        0.30        0.20
 Clay           [weight %]:       26.00       29.00       30.00       25.00       22.00
 Silt           [weight %]:       70.00       67.00       66.00       70.00       72.00
 Sand           [weight %]:        4.00        4.00        4.00        5.00        6.00
 Rock Fragments   [vol. %]:        0.00        0.00        0.00        0.00        0.00
 Soil Albedo (Moist)      :        0.10        0.10        0.10        0.10        0.10
 Erosion K                :        0.32        0.32        0.32        0.32        0.32
 Salinity (EC, Not used)  :        0.00        0.00        0.00        0.00        0.00
