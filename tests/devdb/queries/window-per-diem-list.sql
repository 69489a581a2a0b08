select S.nempg, V.pkemp, V.numsub, S.vadem, T.nome, T.dt_saida, T.cidade from viewliq V inner join DESPES S on S.pkemp=V.pkemp inner join tcmce_diaria T on T.pkemp=V.pkemp and T.numsub=V.numsub
