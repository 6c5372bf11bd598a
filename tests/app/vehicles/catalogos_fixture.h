// What the vehicle catalogue tests share: the catalogue tests' databases
// (program folder in the test's own folder) and the answers to questions.
#pragma once

#include "app/catalogues/editor_catalogo.h"
#include "tests/app/catalogues/catalogos_fixture.h"

namespace vehicles::testing {

using catalogos::TEditorCatalogo;
using common::TRespuestasSimuladas;
using TCatalogoTest = catalogos::testing::CatalogoTest;

inline constexpr int kSi = 0;
inline constexpr int kNo = 1;

}  // namespace vehicles::testing
