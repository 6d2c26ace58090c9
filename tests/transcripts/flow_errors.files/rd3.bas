READ A$
DATA left TO right
