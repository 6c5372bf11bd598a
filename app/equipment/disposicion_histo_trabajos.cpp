/*
 * Keeps the sort orders and panel sizes of the works history in its ini section, and turns a
 * stored index name into the field list of a query. A title click changes the struct first and
 * then saves all three order keys from it, so the struct should come from
 * LeerDisposicionHistoTrabajos; a blank one would overwrite the saved orders. Sizes are saved
 * apart from the orders.
 */
#include "app/equipment/disposicion_histo_trabajos.h"

#include <utility>

#include "app/equipment/histo_trabajos_equipo.h"
#include "platform/ini_file.h"

namespace equipos {

namespace {

// Title field -> index of the archived machines.
const std::pair<const char*, const char*> kIndicesEquipos[] = {{"MATRI_EQUI", "Orden_Matri"},
                                                              {"COD_EQUIPO", "Orden_Codigo"},
                                                              {"S_TIPO_EQUI", "Orden_Equipo"},
                                                              {"S_MATRI_VEHI", "Orden_MatriVehi"}};

// Writes all the order keys together, so a click in either grid also rewrites the other grid's
// order from d.
void GuardarIndices(const QString& ini, const TDisposicionHistoTrabajos& d) {
  platform::TIniFile f(ini);
  f.WriteString(kSeccionHistoTrabajos, QStringLiteral("IndiceTrab"), d.IndiceTrab);
  f.WriteString(kSeccionHistoTrabajos, QStringLiteral("OrdenIndiceEmpre"), d.OrdenIndiceEmpre);
  f.WriteString(kSeccionHistoTrabajos, QStringLiteral("IndiceEquipo"), d.IndiceEquipo);
}

}  // namespace

TDisposicionHistoTrabajos LeerDisposicionHistoTrabajos(const QString& ini) {
  const platform::TIniFile f(ini);
  TDisposicionHistoTrabajos d;
  // Index names are cut to 60 characters on reading. An unknown name is kept in the struct and
  // falls to the default order when the query is built.
  d.IndiceTrab = f.ReadString(kSeccionHistoTrabajos, QStringLiteral("IndiceTrab"), {}).left(60);
  d.IndiceEquipo = f.ReadString(kSeccionHistoTrabajos, QStringLiteral("IndiceEquipo"), {}).left(60);
  d.OrdenIndiceEmpre = f.ReadString(kSeccionHistoTrabajos, QStringLiteral("OrdenIndiceEmpre"), {}).left(60);
  d.FormAlto = f.ReadInteger(kSeccionHistoTrabajos, QStringLiteral("FormAlto"), 0);
  d.FormAncho = f.ReadInteger(kSeccionHistoTrabajos, QStringLiteral("FormAncho"), 0);
  d.Ancho = f.ReadInteger(kSeccionHistoTrabajos, QStringLiteral("Ancho"), 0);
  d.Alto = f.ReadInteger(kSeccionHistoTrabajos, QStringLiteral("Alto"), 0);
  return d;
}

bool ClickTituloHistoTrabajos(const calc::CalcContext& ctx, const QString& ini, TDisposicionHistoTrabajos& d,
                              const QString& campo) {
  // The start date is the one column that sorts this grid; a click on another title leaves both
  // orders alone and returns false.
  const bool ordena = campo.compare(QLatin1String("FECHA_INI"), Qt::CaseInsensitive) == 0;
  if (ordena) {
    d.IndiceTrab = QStringLiteral("Orden_Fecha");
    // Chosen at the time of the click, so a later change of the company setting does not alter the
    // stored value until the date title is clicked again.
    d.OrdenIndiceEmpre =
        ctx.Config().Empre_Equi_Activa ? QStringLiteral("Empre_Fecha") : QStringLiteral("Matri_Fecha");
  }
  GuardarIndices(ini, d);
  return ordena;
}

bool ClickTituloHistoEquipos(const QString& ini, TDisposicionHistoTrabajos& d, const QString& campo) {
  bool ordena = false;
  // The titles are all different, so at most one entry matches. Clicking the title already in
  // force still returns true.
  for (const auto& [titulo, indice] : kIndicesEquipos) {
    if (campo.compare(QLatin1String(titulo), Qt::CaseInsensitive) != 0) continue;
    d.IndiceEquipo = QString::fromLatin1(indice);
    ordena = true;
  }
  GuardarIndices(ini, d);
  return ordena;
}

void GuardarTamanoHistoTrabajos(const QString& ini, const TDisposicionHistoTrabajos& d) {
  platform::TIniFile f(ini);
  f.WriteInteger(kSeccionHistoTrabajos, QStringLiteral("FormAlto"), d.FormAlto);
  f.WriteInteger(kSeccionHistoTrabajos, QStringLiteral("FormAncho"), d.FormAncho);
  f.WriteInteger(kSeccionHistoTrabajos, QStringLiteral("Ancho"), d.Ancho);
  f.WriteInteger(kSeccionHistoTrabajos, QStringLiteral("Alto"), d.Alto);
}

// Codigo follows the date so that works starting on the same day keep a fixed order.
std::string OrdenTrabajosArchivados(const QString& indice) {
  return indice == QLatin1String("Orden_Fecha") ? "Fecha_Ini, Codigo" : "Codigo";
}

std::string OrdenEquiposArchivados(const QString& indice) {
  if (indice == QLatin1String("Orden_Codigo")) return "Cod_Equipo, Matri_Equi";
  if (indice == QLatin1String("Orden_Equipo")) return "S_Tipo_Equi, Matri_Equi";
  if (indice == QLatin1String("Orden_MatriVehi")) return "S_Matri_Vehi, Matri_Equi";
  // Reached by "Orden_Matri", by the empty index and by any unknown name.
  return "Matri_Equi, Cod_Equi";
}

}  // namespace equipos
