// The per-workstation settings of the resizable lists
// (DatosLocales\Config.ini): the sort index chosen by a click on a column
// title ("OrdenIndice") and the window size (the companies' "FormAlto",
// "FormAncho"; the personnel's "FormWidht", "FormHeight").
#pragma once

#include <QString>
#include <string>
#include <vector>

#include "app/kit/orden_columnas.h"

#include "engine/sql/datasets/engine_table.h"

namespace catalogos {

// The columns whose title sorts, with their index (kit::TOrdenColumnas
// under the section's key, "OrdenIndice" unless the list names another);
// other columns keep the order.
struct TOrdenTitulos {
  QString seccion;                          // "Empresa", "EquiposEpi"
  std::vector<kit::TOrdenColumna> indices;  // field, index name
  QString clave = QStringLiteral("OrdenIndice");
};
const TOrdenTitulos& OrdenEmpresas();
const TOrdenTitulos& OrdenEquiposEpi();
// The personnel list: company, state, name and expiry, saved as
// "Conductores" / "Indice".
const TOrdenTitulos& OrdenPersonal();

// Sets the saved index (default `actual`) on the table; the name set.
std::string AplicarOrdenGuardado(const QString& ini, const TOrdenTitulos& orden, engine::TEngineTable& tabla,
                                 const std::string& actual = {});
// A click on the title of `campo`: the order it gives (the current one
// for a column that does not sort), set on the table and saved in every
// case.
std::string ClickTitulo(const QString& ini, const TOrdenTitulos& orden, engine::TEngineTable& tabla,
                        const std::string& campo);

// A window size saved in the settings file: read back, never below the
// window's minimum (also when nothing was saved).
struct TTamanoVentana {
  int alto = 0;
  int ancho = 0;
};
struct TClavesTamano {
  QString seccion;
  QString ancho;
  QString alto;
  int ancho_minimo = 0;
  int alto_minimo = 0;
};
TTamanoVentana LeerTamanoVentana(const QString& ini, const TClavesTamano& claves);
void GuardarTamanoVentana(const QString& ini, const TClavesTamano& claves, const TTamanoVentana& tamano);

// The companies window: saved, or the minimum 800 x 600 when none.
inline constexpr int kAltoMinimoEmpresas = 600;
inline constexpr int kAnchoMinimoEmpresas = 800;
TTamanoVentana LeerTamanoEmpresas(const QString& ini);
void GuardarTamanoEmpresas(const QString& ini, const TTamanoVentana& tamano);

}  // namespace catalogos
