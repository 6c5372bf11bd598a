/*
 * Loads the saved layout of the maintenance history into one struct and writes parts of it back as
 * the user sorts, resizes or changes page. Each writer touches just its own keys in the shared
 * section, so the rest keeps its stored value. The panel functions feed the struct's page and
 * height to PanelDetalleEqui, with one set of limits for opening and a raised one afterwards.
 * After a page change GuardarPaginaHistoManttoEqui must run before PanelTrasCambioHistoManttoEqui,
 * which reads the page from the struct.
 */
#include "app/equipment/disposicion_histo_mantto_equi.h"

#include <span>
#include <utility>

#include "app/equipment/histo_mantto_equi_pagina.h"
#include "platform/ini_file.h"

namespace equipos {

namespace {

// Reads the key as text and converts it here, so "300" gives 300 while a missing key, "abc" and
// "-5" all give 0.
int EnteroHistoManttoEqui(platform::TIniFile& ini, const char* clave) {
  bool ok = false;
  const int v = ini.ReadString(kSeccionHistoManttoEqui, QLatin1String(clave), QStringLiteral("0")).toInt(&ok);
  return ok && v > 0 ? v : 0;
}

void EscribirHistoManttoEqui(platform::TIniFile& ini, const char* clave, int valor) {
  ini.WriteString(kSeccionHistoManttoEqui, QLatin1String(clave), QString::number(valor));
}

}  // namespace

TDisposicionHistoManttoEqui LeerDisposicionHistoManttoEqui(const QString& ruta) {
  platform::TIniFile ini(ruta);
  TDisposicionHistoManttoEqui d;
  d.IndiceMantto = ini.ReadString(kSeccionHistoManttoEqui, QStringLiteral("IndiceMantto"), QString());
  d.IndiceEquipo = ini.ReadString(kSeccionHistoManttoEqui, QStringLiteral("IndiceEquipo"), QString());
  d.FormAlto = EnteroHistoManttoEqui(ini, "FormAlto");
  d.FormAncho = EnteroHistoManttoEqui(ini, "FormAncho");
  d.Ancho = EnteroHistoManttoEqui(ini, "Ancho");
  d.Alto = EnteroHistoManttoEqui(ini, "Alto");
  d.PnlTareas = EnteroHistoManttoEqui(ini, "PnlTareas");
  d.AltoOtrasTar = EnteroHistoManttoEqui(ini, "AltoOtrasTar");
  d.Pagina = EnteroHistoManttoEqui(ini, "Pagina");
  return d;
}

QString IndiceTituloHistoManttoEqui(bool equipos, const QString& campo) {
  static const std::pair<const char*, const char*> kMantto[] = {
      {"FECHA", "Orden_Fecha"}, {"HORAS", "Orden_Horas"}, {"FACTURA", "Orden_Factura"}, {"S_TALLER", "Orden_Taller"}};
  static const std::pair<const char*, const char*> kEquipos[] = {{"S_MATRI_VEHI", "Orden_MatriVehi"},
                                                                 {"MATRI_EQUI", "Orden_Matri"},
                                                                 {"S_TIPO_EQUI", "Orden_Equipo"},
                                                                 {"COD_EQUIPO", "Orden_Codigo"}};
  // The two spans carry their length in their type and the conditional needs a single type, so
  // both tables must keep the same number of entries.
  for (const auto& [c, i] : equipos ? std::span(kEquipos) : std::span(kMantto))
    if (campo.compare(QLatin1String(c), Qt::CaseInsensitive) == 0) return QLatin1String(i);
  return {};
}

bool ClickTituloHistoManttoEqui(const QString& ruta, TDisposicionHistoManttoEqui& d, bool equipos,
                                const QString& campo) {
  QString& indice = equipos ? d.IndiceEquipo : d.IndiceMantto;
  // Copied before the change because indice is a reference into d; the return value compares the
  // two.
  const QString antes = indice;
  const QString nuevo = IndiceTituloHistoManttoEqui(equipos, campo);
  // A column that orders nothing leaves the index as it was, and that same index is then written
  // again.
  if (!nuevo.isEmpty()) indice = nuevo;
  platform::TIniFile(ruta).WriteString(kSeccionHistoManttoEqui,
                                       equipos ? QStringLiteral("IndiceEquipo") : QStringLiteral("IndiceMantto"),
                                       indice);
  return indice != antes;
}

void GuardarTamanoHistoManttoEqui(const QString& ruta, const TDisposicionHistoManttoEqui& d) {
  platform::TIniFile ini(ruta);
  EscribirHistoManttoEqui(ini, "FormAlto", d.FormAlto);
  EscribirHistoManttoEqui(ini, "FormAncho", d.FormAncho);
  EscribirHistoManttoEqui(ini, "Ancho", d.Ancho);
  EscribirHistoManttoEqui(ini, "Alto", d.Alto);
  EscribirHistoManttoEqui(ini, "PnlTareas", d.PnlTareas);
  EscribirHistoManttoEqui(ini, "AltoOtrasTar", d.AltoOtrasTar);
}

void GuardarPaginaHistoManttoEqui(const QString& ruta, TDisposicionHistoManttoEqui& d, int pagina) {
  // A negative page becomes 0; there is no upper limit here.
  d.Pagina = pagina < 0 ? 0 : pagina;
  platform::TIniFile ini(ruta);
  EscribirHistoManttoEqui(ini, "Pagina", d.Pagina);
}

TPanelEqui PanelAlAbrirHistoManttoEqui(const TDisposicionHistoManttoEqui& d) {
  return PanelDetalleEqui(kPanelHistoManttoEqui, d.Pagina, d.Alto);
}

TPanelEqui MoverPanelHistoManttoEqui(const QString& ruta, TDisposicionHistoManttoEqui& d, int alto) {
  // Page -1 matches no fixed page, so the height is clamped to 275..290 even while page 3 is
  // shown: 400 is stored as 290 and 100 as 275. The return below uses the real page, where page 3
  // gives 290.
  d.Alto = PanelDetalleEqui(kPanelMovidoHistoManttoEqui, -1, alto).Alto;
  platform::TIniFile ini(ruta);
  EscribirHistoManttoEqui(ini, "Alto", d.Alto);
  return PanelDetalleEqui(kPanelMovidoHistoManttoEqui, d.Pagina, d.Alto);
}

TPanelEqui PanelTrasCambioHistoManttoEqui(const TDisposicionHistoManttoEqui& d) {
  // A height of 0 clamps up to the minimum, 275, or gives 290 on page 3. The height stored in d is
  // neither used nor changed.
  return PanelDetalleEqui(kPanelMovidoHistoManttoEqui, d.Pagina, 0);
}

// Codigo breaks ties so that equal values keep a stable order. An empty or unknown index falls
// through to the date; the comparison is case-sensitive.
std::string OrdenRegistrosHistoManttoEqui(const QString& indice) {
  if (indice == QLatin1String("Orden_Horas")) return "Horas, Codigo";
  if (indice == QLatin1String("Orden_Factura")) return "Factura, Codigo";
  if (indice == QLatin1String("Orden_Taller")) return "S_Taller, Codigo";
  return "Fecha, Codigo";
}

}  // namespace equipos
