SELECT a, -- first, from
 b FROM t -- last
 WHERE x = 1