// SPDX-License-Identifier: Proprietary
// Made-up but plausible Brazilian data for the generator: names of persons and firms, streets,
// districts, cities of Ceará, and CPF/CNPJ numbers with valid check digits.
#pragma once

#include <string>

#include "devdb/Random.h"

namespace simce::devdb {

std::string PersonName(Random& random);
std::string FirstName(Random& random);
std::string Surname(Random& random);
// A firm name; `trade` picks the line of business ("construtora", "comercio", "servicos", ...)
// or any when empty.
std::string CompanyName(Random& random, const std::string& trade = {});
std::string StreetAddress(Random& random);  // "Rua ..., 123"
std::string StreetName(Random& random);     // "Rua ..." without number
std::string District(Random& random);
std::string CearaCity(Random& random);
std::string Cep(Random& random);    // "62345-678": 9 characters
std::string Phone(Random& random);  // "(88)3xxx-xxxx"

// Check digits of a CPF (9 digits in) or CNPJ (12 digits in), modulo 11.
std::string CpfDigits(const std::string& nine);
std::string CnpjDigits(const std::string& twelve);
std::string FormatCpf(const std::string& eleven);     // "123.456.789-09"
std::string FormatCnpj(const std::string& fourteen);  // "12.345.678/0001-95"
std::string NewCpf(Random& random);                   // formatted, valid
std::string NewCnpj(Random& random);                  // formatted, valid, branch 0001

}  // namespace simce::devdb
