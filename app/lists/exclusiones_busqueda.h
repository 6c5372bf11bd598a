// The fields the text search skips: codes, amounts, flags, file paths and
// other fields that make no sense to search. "CODIGO" and "FPRUEBA" are
// skipped in every table; a few tables skip more (exclusiones_busqueda.cpp);
// on the vehicle fuel log it also depends on the fuel page shown, so that
// only the fields of that fuel line are searched. Names compare in upper
// case.
#pragma once

#include <QString>
#include <functional>

#include "common/buscar_texto.h"

namespace app::lists {

// `tabla`: the table name of the searched data-module table; paginaCombus:
// the vehicle fuel screen's page shown (1..3).
bool CampoExcluidoBusqueda(const QString& tabla, const QString& campo, int paginaCombus = 0);

// The search dialog's hook (TFormBuscarTexto::SetCampoExcluido); the fuel
// page is asked at each search.
common::TFormBuscarTexto::TCampoExcluido ExclusionesBusqueda(std::function<int()> paginaCombus = {});

}  // namespace app::lists
