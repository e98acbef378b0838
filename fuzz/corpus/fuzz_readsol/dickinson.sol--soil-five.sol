 Soil file: five-layer silty clay loam (five.sol)
 Soil Name: MUSCATINE
 Soil Hydrologic Group: B
 Maximum rooting depth(mm)       1200.00
 Porosity fraction from which anions are excluded: 0.450
 Crack volume potential of soil: 0.030
 Texture and layer properties (one column per layer, top layer first):
 Depth                [mm]:      150.00      400.00      700.00     1100.00     1600.00
 Bulk Density Moist [g/cc]:        1.30         135        1.40        1.50        1.55
 Ave. AW Incl. Rock Frag  :        0.21        0.20        0.18        0.16        0.15
 Ksat. (est.)      [mm/hr]:       12.00        9.50        6.00        4.20        3.00
 Organic Carbon [weight %]:        2.90        2.10        0.90        0.40        0.20
 Clay           [weight %]:       28.00       30.00       32.00       30.00       26.00
 Silt           [weight %]:       62.00       60.00       58.00       60.00       64.00
 Sand           [weight %]:       10.00       10.00       10.00       10.00       10.00
 Rock Fragments   [vol. %]:        1.00        1.00        2.00        2.00        3.00
 Soil Albedo (Moist)      :        0.09        0.09        0.09        0.09        0.09
 Erosion K                :        0.32        0.32        0.32        0.32        0.32
 Salinity (EC, Not used)  :        0.00        0.00        0.00        0.00        0.00
