SELECT	name,
  prix_été
FROM	produits -- note
WHERE x <> ]]>