 Soil file: two-layer loamy sand (two.sol)
 Soil Name: HUBBARD
 Soil Hydrologic Group: A
 Maximum rooting depth(mm)              
 Porosity fraction from which anions are excluded: 
 Crack volume potential of soil: 0.010
 Texture and layer properties (one column per layer, top layer first):
 Depth                [mm]:      300.00     1000.00
 Bulk Density Moist [g/cc]:        1.45        1.60
 Ave. AW Incl. Rock Frag  :        0.14        0.11
 Ksat. (est.)      [mm/hr]:       55.00       70.00
 Organic Carbon [weight %]:        1.60        0.50
 Clay           [weight %]:       14.00       12.00
 Silt           [weight %]:       24.00       18.00
 Sand           [weight %]:       62.00       70.00
 Rock Fragments   [vol. %]:        0.00        0.00
 Soil Albedo (Moist)      :        0.15        0.15
 Erosion K                :        0.20        0.20
