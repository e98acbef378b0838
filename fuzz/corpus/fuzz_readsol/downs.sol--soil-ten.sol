 Soil file: ten-layer loess (ten.sol)
 Soil Name: TEN LAYER LOESS
 Soil Hydrologic Group: B
 Maximum rooting depth(mm)        930.00
 Porosity fraction from which anions are excluded: 0.500
 Crack volume potential of soil: 0.020
 Texture and layer properties (one column per layer, top layer first):
 Depth                [mm]:       50.00      150.00      250.00      400.00      550.00      700.00      850.00     1000.00     1200.00     1500.00
 Bulk Density Moist [g/cc]:        1.30        1.32        1.34        1.36        1.38        1.40        1.42        1.44        1.46        1.48
 Ave. AW Incl. Rock Frag  :        0.22        0.21        0.21        0.21        0.20        0.20        0.19        0.18        0.18        0.17
 Ksat. (est.)      [mm/hr]:       20.00       19.00       18.00       17.00       16.00       15.00       14.00       13.00       12.00       11.00
 Organic Carbon [weight %]:        2.50        2.30        2.10        1.90        1.70        1.50        1.30        1.10        0.90        0.70
 Clay           [weight %]:       25.00       26.00       27.00       28.00       29.00       30.00       31.00       32.00       33.00       34.00
 Silt           [weight %]:       60.00       60.00       60.00       60.00       60.00       60.00       60.00       60.00       60.00       60.00
 Sand           [weight %]:       15.00       15.00       15.00       15.00       15.00       15.00       15.00       15.00       15.00       15.00
 Rock Fragments   [vol. %]:        0.00        0.00        0.00        0.00        0.00        0.00        0.00        0.00        0.00        0.00
 Soil Albedo (Moist)      :        0.12        0.12        0.12        0.12        0.12        0.12        0.12        0.12        0.12        0.12
 Erosion K                :        0.30        0.30        0.30        0.30        0.30        0.30        0.30        0.30        0.30        0.30
 Salinity (EC, Not used)  :        0.00        0.00        0.00        0.00        0.00        0.00        0.00        0.00        0.00        0.00
