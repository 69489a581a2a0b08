// SPDX-License-Identifier: Proprietary
#include "devdb/Names.h"

namespace simce::devdb {
namespace {

// Random::pick's array overload takes its size from the array type, so names can be added or
// removed here without updating any count; every entry is equally likely.
const char* const kFirstNames[] = {
    "Maria",   "José",      "Antônio", "Francisco", "Ana",      "Francisca", "João",     "Raimundo",
    "Luiz",    "Antônia",   "Paulo",   "Carlos",    "Manoel",   "Pedro",     "Marcos",   "Raimunda",
    "Luciana", "Fernanda",  "Juliana", "Patrícia",  "Aline",    "Cícero",    "Expedito", "Damião",
    "Rita",    "Sebastião", "Joana",   "Tereza",    "Helena",   "Marcelo",   "Rafael",   "Gabriel",
    "Lucas",   "Mateus",    "Beatriz", "Larissa",   "Camila",   "Fábio",     "Rodrigo",  "Adriana",
    "Socorro", "Edite",     "Iracema", "Valdir",    "Gilberto", "Severino",  "Josefa",   "Conceição",
};

const char* const kSurnames[] = {
    "Silva",     "Santos",     "Oliveira",   "Sousa",   "Lima",      "Pereira",  "Ferreira", "Costa",
    "Rodrigues", "Almeida",    "Nascimento", "Alves",   "Carvalho",  "Araújo",   "Ribeiro",  "Gomes",
    "Barbosa",   "Cavalcante", "Holanda",    "Bezerra", "Fernandes", "Moreira",  "Monteiro", "Feitosa",
    "Brito",     "Rocha",      "Freitas",    "Macedo",  "Pinheiro",  "Teixeira", "Nogueira", "Sampaio",
    "Mendes",    "Vieira",     "Batista",    "Cardoso", "Maia",      "Leite",    "Queiroz",  "Bandeira",
    "Saraiva",   "Tavares",    "Aragão",     "Frota",   "Parente",   "Lopes",    "Matos",    "Diógenes",
};

// These are the words that replace "{W}" in the firm-name patterns below; the first-names table is
// picked separately for person names.
const char* const kPlaceWords[] = {
    "Nordeste",  "Sertão",    "Cariri",   "Jaguaribe", "Litoral",   "Serra Verde", "Boa Vista",
    "Progresso", "Ideal",     "Central",  "Aliança",   "Horizonte", "Planalto",    "Vale do Sol",
    "Aurora",    "Esperança", "Nova Era", "Estrela",   "Carnaúba",  "Mandacaru",   "Juazeiro",
    "Ibiapaba",  "Sobral",    "Iracema",  "Atlântico", "Potiguar",  "Pajeú",       "Araripe",
};

// A trade key is matched exactly against CompanyName's `trade` argument. Because `patterns` is a
// bare pointer, the array's length is lost, so `count` is the only bound CompanyName uses when it
// indexes the patterns.
struct Trade {
    const char* key;
    const char* const* patterns;
    // Must equal the length of the array `patterns` points to, since CompanyName draws an index in
    // [0, count - 1].
    int count;
};

// {W} a place word, {S} a surname.
const char* const kConstrutora[] = {"Construtora {W} Ltda", "{S} Construções e Serviços Ltda",
                                    "{W} Engenharia Ltda", "Construtora {S} & {S} Ltda"};
const char* const kComercio[] = {
    "Comercial {W} Ltda",       "{S} Comércio de Alimentos Ltda - ME", "Distribuidora {W} de Alimentos Ltda",
    "Mercadinho {S} Ltda - ME", "{W} Material de Construção Ltda",     "Papelaria {W} Eireli"};
const char* const kServicos[] = {"{W} Serviços Gerais Ltda",     "{S} & {S} Consultoria Ltda",
                                 "{W} Locação de Veículos Ltda", "{W} Tecnologia da Informação Ltda",
                                 "Instituto {W} de Capacitação", "{S} Assessoria Contábil Ltda"};
const char* const kSaude[] = {"Farmácia {W} Ltda - ME", "{W} Distribuidora de Medicamentos Ltda",
                              "Laboratório {S} de Análises Clínicas Ltda", "{W} Produtos Hospitalares Ltda"};
const char* const kCombustivel[] = {"Auto Posto {W} Ltda", "Posto {S} Combustíveis Ltda"};
const char* const kEquipamentos[] = {"{W} Móveis e Equipamentos Ltda", "{W} Informática Ltda - EPP",
                                     "{S} Máquinas e Equipamentos Ltda"};

// Each count here is typed by hand and must track its array: 4, 6, 6, 4, 2 and 3 for the six
// pattern arrays above.
const Trade kTrades[] = {
    {"construtora", kConstrutora, 4}, {"comercio", kComercio, 6},
    {"servicos", kServicos, 6},       {"saude", kSaude, 4},
    {"combustivel", kCombustivel, 2}, {"equipamentos", kEquipamentos, 3},
};

// Repeating "Rua" weights the draw: Rua comes out 3 times in 5 (60%), Avenida and Travessa 1 in 5
// each.
const char* const kStreetKinds[] = {"Rua", "Rua", "Rua", "Avenida", "Travessa"};
const char* const kStreetNames[] = {
    "Coronel Antônio Bezerra",
    "Padre Cícero",
    "Dom Pedro II",
    "Sete de Setembro",
    "Quinze de Novembro",
    "José de Alencar",
    "Senador Pompeu",
    "Tiradentes",
    "Barão do Rio Branco",
    "Santos Dumont",
    "Major Facundo",
    "Raimundo Girão",
    "Frei Damião",
    "Vereador João Lima",
    "Prefeito Manoel Nogueira",
    "das Flores",
    "São José",
    "Santa Luzia",
    "do Comércio",
    "Dragão do Mar",
};

const char* const kDistricts[] = {
    "Centro",
    "Alto da Boa Vista",
    "São José",
    "Nova Esperança",
    "Planalto",
    "Vila Nova",
    "Conjunto Habitacional",
    "Bairro de Fátima",
    "Cidade Nova",
    "Santa Luzia",
    "Alto do Cruzeiro",
    "Parque Iracema",
    "Distrito de Lagoa Seca",
};

// The three copies of the first city make it 3 in 16 likely, against 1 in 16 for each of the other
// cities.
const char* const kCities[] = {
    "Santa Luzia do Norte",
    "Santa Luzia do Norte",
    "Santa Luzia do Norte",
    "Fortaleza",
    "Sobral",
    "Juazeiro do Norte",
    "Crato",
    "Iguatu",
    "Quixadá",
    "Russas",
    "Limoeiro do Norte",
    "Canindé",
    "Tianguá",
    "Crateús",
    "Itapipoca",
    "Maracanaú",
};

// The search restarts from the beginning after each replacement, and each occurrence gets its own
// fresh draw. "Construtora {S} & {S} Ltda" can therefore get two different surnames, or the same
// one by chance. The loop ends because no inserted word contains the placeholder.
std::string replaceAll(std::string text, const std::string& what, Random& random, bool surname) {
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what)) {
        text.replace(at, what.size(), surname ? Surname(random) : std::string(random.pick(kPlaceWords)));
    }
    return text;
}

// Assumes the character is a decimal digit; nothing checks it.
int digitAt(const std::string& s, std::size_t i) {
    return s[i] - '0';
}

// A remainder of 0 or 1 gives digit 0, otherwise the digit is 11 minus the remainder. For example,
// sum 210 leaves 1 and gives '0', while sum 255 leaves 2 and gives '9'.
char mod11(int sum) {
    const int r = sum % 11;
    return static_cast<char>('0' + (r < 2 ? 0 : 11 - r));
}

}  // namespace

std::string FirstName(Random& random) {
    return random.pick(kFirstNames);
}

std::string Surname(Random& random) {
    return random.pick(kSurnames);
}

// Builds the name in layers: a second first name 30% of the time, then two surnames 60% of the
// time (else one). Each surname is preceded 15% of the time by " de" or " da", chosen 50/50,
// giving for example "Ana Maria da Silva Costa".
std::string PersonName(Random& random) {
    std::string name = FirstName(random);
    if (random.percent(30)) name += " " + FirstName(random);
    const int surnames = random.percent(60) ? 2 : 1;
    for (int i = 0; i < surnames; ++i) {
        if (random.percent(15)) name += random.percent(50) ? " de" : " da";
        name += " " + Surname(random);
    }
    return name;
}

std::string CompanyName(Random& random, const std::string& trade) {
    const Trade* chosen = nullptr;
    // The loop has no break, so the last matching key would win; the keys in kTrades are distinct,
    // so at most one matches.
    for (const Trade& t : kTrades) {
        if (trade == t.key) chosen = &t;
    }
    // An empty or unknown trade falls back to a random trade, so the function never fails on its
    // argument.
    if (chosen == nullptr) chosen = &random.pick(kTrades);
    std::string name = chosen->patterns[random.between(0, chosen->count - 1)];
    // Place words are filled in first, then surnames; the two passes are independent because
    // neither inserts the other's placeholder.
    name = replaceAll(name, "{W}", random, false);
    return replaceAll(name, "{S}", random, true);
}

std::string StreetName(Random& random) {
    return std::string(random.pick(kStreetKinds)) + " " + random.pick(kStreetNames);
}

std::string StreetAddress(Random& random) {
    // House numbers run from 10 to 1999, and 15% of addresses also get ", Sala n" with n from 1 to
    // 30.
    std::string address = StreetName(random) + ", " + std::to_string(random.between(10, 1999));
    if (random.percent(15)) address += ", Sala " + std::to_string(random.between(1, 30));
    return address;
}

std::string District(Random& random) {
    return random.pick(kDistricts);
}

std::string CearaCity(Random& random) {
    return random.pick(kCities);
}

std::string Cep(Random& random) {
    // Two digits from 60 to 63, three random digits, a dash and three more give nine characters,
    // such as "61234-567".
    return std::to_string(random.between(60, 63)) + random.digits(3) + "-" + random.digits(3);
}

std::string Phone(Random& random) {
    // The first digit after the area code is drawn from 3 to 9, for example "(88)3412-0987".
    return "(88)" + std::to_string(random.between(3, 9)) + random.digits(3) + "-" + random.digits(4);
}

// Expects exactly nine decimal digits. The first check digit weights them 10 down to 2; the second
// weights all ten digits, including the new one, 11 down to 2. For "123456789", the sum 210 gives
// '0', then the sum 255 gives '9', returning "12345678909".
std::string CpfDigits(const std::string& nine) {
    std::string s = nine;
    int sum = 0;
    for (std::size_t i = 0; i < 9; ++i)
        sum += digitAt(s, i) * static_cast<int>(10 - i);
    s.push_back(mod11(sum));
    sum = 0;
    for (std::size_t i = 0; i < 10; ++i)
        sum += digitAt(s, i) * static_cast<int>(11 - i);
    s.push_back(mod11(sum));
    return s;
}

std::string CnpjDigits(const std::string& twelve) {
    // Weights 5 to 2, then 9 to 2, over the twelve digits; the second table prepends 6 so that it
    // covers thirteen digits.
    static const int kFirst[] = {5, 4, 3, 2, 9, 8, 7, 6, 5, 4, 3, 2};
    static const int kSecond[] = {6, 5, 4, 3, 2, 9, 8, 7, 6, 5, 4, 3, 2};
    // For "123456780001", the first sum is 222, which leaves 2 and gives '9'. The second sum is
    // 237, which leaves 6 and gives '5', returning "12345678000195".
    std::string s = twelve;
    int sum = 0;
    for (std::size_t i = 0; i < 12; ++i)
        sum += digitAt(s, i) * kFirst[i];
    s.push_back(mod11(sum));
    sum = 0;
    for (std::size_t i = 0; i < 13; ++i)
        sum += digitAt(s, i) * kSecond[i];
    s.push_back(mod11(sum));
    return s;
}

// Expects eleven digits, grouped as 3.3.3-2.
std::string FormatCpf(const std::string& d) {
    return d.substr(0, 3) + "." + d.substr(3, 3) + "." + d.substr(6, 3) + "-" + d.substr(9, 2);
}

// Expects fourteen digits, grouped as 2.3.3/4-2.
std::string FormatCnpj(const std::string& d) {
    return d.substr(0, 2) + "." + d.substr(2, 3) + "." + d.substr(5, 3) + "/" + d.substr(8, 4) + "-" +
           d.substr(12, 2);
}

std::string NewCpf(Random& random) {
    std::string nine = random.digits(9);
    // When all nine digits are equal, the last one is changed to '9', or to '1' if the repeated
    // digit is 9. For example, "555555555" becomes "555555559", so the base is never a single
    // repeated digit.
    if (nine.find_first_not_of(nine[0]) == std::string::npos) nine[8] = nine[0] == '9' ? '1' : '9';
    return FormatCpf(CpfDigits(nine));
}

std::string NewCnpj(Random& random) {
    // Eight random digits plus the fixed branch "0001" make the twelve digits CnpjDigits expects.
    return FormatCnpj(CnpjDigits(random.digits(8) + "0001"));
}

}  // namespace simce::devdb
