# SPDX-License-Identifier: Proprietary
# Run with `cmake -P`: writes the help pages of the findings, one page per family of files, from the
# "Solução" texts the layouts give their findings (the literals assigned to a `solucao` field or to a
# `kSolucao...` constant in src/layouts), and the page that lists the families.
#   -DFONTES=<src/layouts>  -DSAIDA=<folder of the help>
if(NOT FONTES OR NOT SAIDA)
    message(FATAL_ERROR "uso: cmake -DFONTES=<src/layouts> -DSAIDA=<pasta> -P AjudaAchados.cmake")
endif()

# family id # title # sources (file name regex)
set(familias
    "bas#Arquivos .BAS (Gestores, Órgãos, Unidades, Contas Bancárias)#^Bas\\.cpp$"
    "orc#Arquivos .ORC (Orçamento)#^Orc\\.cpp$"
    "bal#Arquivos .BAL (Balancete)#^Bal\\.cpp$"
    "dcr#Arquivos .DCR (Receitas)#^(Dcr\\.cpp|Receitas\\.(cpp|h))$"
    "lco#Arquivos .LCO (Licitações e Contratos)#^(Lco|Contratos)\\.cpp$"
    "dcd#Arquivos .DCD (Empenhos, Liquidações, Pagamentos e Notas)#^(Dcd[A-Za-z]*\\.cpp|DcdShared\\.h)$"
    "crd#Arquivos .CRD (Créditos Adicionais)#^Crd\\.cpp$"
    "out#Arquivos .OUT (Diárias e Transferências)#^Out\\.cpp$"
    "ose#Arquivos .OSE (Obras e Serviços de Engenharia)#^Ose\\.cpp$"
    "cpf#Arquivos .CPF (Folha de Pagamento)#^Folha\\.cpp$"
    "pat#Arquivos .PAT (Patrimônio)#^Pat\\.cpp$"
    "rpp#Arquivos .RPP (Regime Próprio de Previdência)#^Rpp\\.cpp$"
    "ctr#Arquivo .CTR (Responsáveis pelo Envio)#^Ctr\\.cpp$"
    "comuns#Achados comuns a vários arquivos#^(Common\\.(cpp|h)|Gestores\\.(cpp|h)|SequenciaDia\\.(cpp|h))$")

# Where a solution sends the user: a phrase of the text and the window's page.
set(destinos
    "GESTORES#gestores.html#Cadastros › Gestores e Ordenadores"
    "RESPONS#responsaveis.html#Cadastros › Responsáveis pelo Envio"
    "DADOS DOS ORG#orgaos.html#Cadastros › Dados dos Orgãos"
    "RELACIONAMENTO#relacionamentos.html#Relacionamento"
    "UNIDADE ORÇAMENT#relacionamentos.html#Relacionamento › Unidade Orçamentária"
    "UNIDADE GESTORA#relacionamentos.html#Relacionamento › Unidades Gestoras"
    "CONTA BANC#relacionamentos.html#Relacionamento › Conta Bancária"
    "FONTE DE RECURSO#relacionamentos.html#Relacionamento › Fonte de Recurso"
    "OBRAS#obras.html#Cadastros › Obras"
    "DIÁRIA#obras.html#Cadastros › Diárias"
    "FOLHA#folha.html#Utilitários › Folha de Pagamento"
    "RPPS#rpps.html#Cadastros › RPPS Manual")

function(html_escape texto saida)
    string(REPLACE "&" "&amp;" texto "${texto}")
    string(REPLACE "<" "&lt;" texto "${texto}")
    string(REPLACE ">" "&gt;" texto "${texto}")
    string(REPLACE "\\\"" "&quot;" texto "${texto}")
    string(REPLACE "\"" "&quot;" texto "${texto}")
    string(REPLACE "\\r" " " texto "${texto}")
    string(REPLACE "\\n" " " texto "${texto}")
    string(STRIP "${texto}" texto)
    set(${saida} "${texto}" PARENT_SCOPE)
endfunction()

# The solution texts of one source file, in the order they appear.
function(solucoes_de arquivo saida)
    file(STRINGS "${arquivo}" linhas ENCODING UTF-8)
    set(encontradas "")
    set(pendente FALSE)
    foreach(linha IN LISTS linhas)
        set(resto "")
        if(pendente)
            set(resto "${linha}")
            set(pendente FALSE)
        endif()
        if(linha MATCHES "[sS]olucao[A-Za-z]* = *(.*)$")
            set(resto "${CMAKE_MATCH_1}")
            if(resto STREQUAL "")
                set(pendente TRUE)
            endif()
        endif()
        if(NOT resto STREQUAL "")
            # The literals of the value (a text split over adjacent literals is joined).
            set(valor "")
            string(REGEX MATCHALL "\"([^\"\\\\]|\\\\.)*\"" literais "${resto}")
            foreach(literal IN LISTS literais)
                string(REGEX REPLACE "^\"(.*)\"$" "\\1" literal "${literal}")
                string(APPEND valor "${literal}")
            endforeach()
            string(STRIP "${valor}" valor)
            if(NOT valor STREQUAL "" AND NOT valor MATCHES "^[- ]*$")
                list(APPEND encontradas "${valor}")
            endif()
        endif()
    endforeach()
    set(${saida} "${encontradas}" PARENT_SCOPE)
endfunction()

file(GLOB fontes RELATIVE "${FONTES}" "${FONTES}/*.cpp" "${FONTES}/*.h")
list(SORT fontes)
file(MAKE_DIRECTORY "${SAIDA}")

set(cabecalho "<!DOCTYPE html>\n<html lang=\"pt-BR\">\n<head>\n<meta charset=\"utf-8\">\n<link rel=\"stylesheet\" href=\"estilo.css\">\n")
set(indice "${cabecalho}<title>Achados da geração - por família de arquivos</title>\n</head>\n<body>\n<p class=\"navegacao\"><a href=\"index.html\">Início</a></p>\n<h1>Achados da geração, por família de arquivos</h1>\n<p>Cada achado do Relatório de Erros e da aba \"Log de Erros\" traz a coluna <b>Solução</b>: o que corrigir e onde. As páginas abaixo reúnem as soluções que cada família de arquivos dá, com a janela do sistema onde a correção é feita.</p>\n<ul>\n")
foreach(familia IN LISTS familias)
    string(REPLACE "#" ";" partes "${familia}")
    list(GET partes 0 id)
    list(GET partes 1 titulo)
    list(GET partes 2 padrao)
    set(todas "")
    foreach(fonte IN LISTS fontes)
        if(fonte MATCHES "${padrao}")
            solucoes_de("${FONTES}/${fonte}" daqui)
            list(APPEND todas ${daqui})
        endif()
    endforeach()
    list(REMOVE_DUPLICATES todas)
    list(LENGTH todas quantas)
    set(pagina "${cabecalho}<title>${titulo}</title>\n</head>\n<body>\n<p class=\"navegacao\"><a href=\"index.html\">Início</a> › <a href=\"achados.html\">Achados</a></p>\n<h1>${titulo}</h1>\n")
    if(quantas EQUAL 0)
        string(APPEND pagina "<p>Os achados destes arquivos são conferências do próprio conteúdo gerado: a coluna <b>Erro</b> diz o que está errado e a coluna <b>Corrigir</b> o valor encontrado. Corrija o lançamento no módulo de origem e gere novamente.</p>\n")
    else()
        string(APPEND pagina "<p>As soluções que os achados destes arquivos indicam (coluna <b>Solução</b> do Relatório de Erros). O achado diz qual registro, qual campo e qual valor; a solução, onde corrigir.</p>\n<table>\n<tr><th>Solução indicada</th><th>Onde</th></tr>\n")
        foreach(solucao IN LISTS todas)
            html_escape("${solucao}" texto)
            set(onde "Módulo de origem dos lançamentos")
            string(TOUPPER "${solucao}" maiusculas)
            foreach(destino IN LISTS destinos)
                string(REPLACE "#" ";" d "${destino}")
                list(GET d 0 frase)
                list(GET d 1 alvo)
                list(GET d 2 janela)
                string(FIND "${maiusculas}" "${frase}" pos)
                if(pos GREATER -1)
                    set(onde "<a href=\"${alvo}\">${janela}</a>")
                    break()
                endif()
            endforeach()
            string(APPEND pagina "<tr><td>${texto}</td><td>${onde}</td></tr>\n")
        endforeach()
        string(APPEND pagina "</table>\n")
    endif()
    string(APPEND pagina "<p>Depois de corrigir, gere os arquivos novamente (<a href=\"geracao.html\">Gera Arquivo TXT</a>).</p>\n</body>\n</html>\n")
    file(WRITE "${SAIDA}/achados-${id}.html" "${pagina}")
    if(quantas EQUAL 1)
        set(contagem "1 solução")
    else()
        set(contagem "${quantas} soluções")
    endif()
    string(APPEND indice "<li><a href=\"achados-${id}.html\">${titulo}</a> (${contagem})</li>\n")
endforeach()
string(APPEND indice "</ul>\n</body>\n</html>\n")
file(WRITE "${SAIDA}/achados.html" "${indice}")
