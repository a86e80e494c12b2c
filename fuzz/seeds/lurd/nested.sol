2(3(lr)U)
 4 2 d
