/*
 * Stores window sizes as integers in an ini section and works out the height of a history window's
 * lower panel. The generic readers and writers take the section as a parameter, and the breakdowns
 * history is built on them with its own. PanelDetalleEqui holds the one rule for panel height: a
 * fixed tab ignores the remembered height, the others clamp it.
 */
#include "app/equipment/disposicion_ventana_equi.h"

#include <algorithm>

#include "platform/ini_file.h"

namespace equipos {

namespace {

const QString kSeccionDisposicionHistoAver = QStringLiteral("HistoAverEqui");

}  // namespace

// Blanks around the number are accepted: " 300 " reads 300, while "-20" or "3x" reads 0.
int LeerEnteroVentanaEqui(const QString& ruta, const QString& seccion, const char* clave) {
  const platform::TIniFile ini(ruta);
  bool ok = false;
  const int v = ini.ReadString(seccion, QLatin1String(clave), QStringLiteral("0")).trimmed().toInt(&ok);
  return ok && v > 0 ? v : 0;
}

void GuardarEnterosVentanaEqui(const QString& ruta, const QString& seccion,
                               std::initializer_list<std::pair<const char*, int>> valores) {
  platform::TIniFile ini(ruta);
  for (const auto& [clave, valor] : valores) ini.WriteString(seccion, QLatin1String(clave), QString::number(valor));
}

TTamanoVentanaEqui LeerTamanoVentanaEqui(const QString& ini, const QString& seccion) {
  return {LeerEnteroVentanaEqui(ini, seccion, "FormAlto"), LeerEnteroVentanaEqui(ini, seccion, "FormAncho")};
}

void GuardarTamanoVentanaEqui(const QString& ini, const QString& seccion, int alto, int ancho) {
  // Negative sizes are stored as 0, the value that stands for no saved size.
  GuardarEnterosVentanaEqui(ini, seccion, {{"FormAlto", std::max(alto, 0)}, {"FormAncho", std::max(ancho, 0)}});
}

TDisposicionHistoAverEqui LeerDisposicionHistoAverEqui(const QString& ini) {
  const QString& s = kSeccionDisposicionHistoAver;
  TDisposicionHistoAverEqui d;
  d.FormAlto = LeerEnteroVentanaEqui(ini, s, "FormAlto");
  d.FormAncho = LeerEnteroVentanaEqui(ini, s, "FormAncho");
  d.Ancho = LeerEnteroVentanaEqui(ini, s, "Ancho");
  d.Alto = LeerEnteroVentanaEqui(ini, s, "Alto");
  d.PcBdAux = LeerEnteroVentanaEqui(ini, s, "PcBdAux");
  // Negative values already came back as 0, so only the upper end needs a check.
  if (d.PcBdAux > 7) d.PcBdAux = 0;
  return d;
}

void GuardarTamanoHistoAverEqui(const QString& ini, const TDisposicionHistoAverEqui& d) {
  GuardarEnterosVentanaEqui(ini, kSeccionDisposicionHistoAver,
                            {{"FormAlto", d.FormAlto}, {"FormAncho", d.FormAncho}, {"Ancho", d.Ancho}});
}

int GuardarAltoHistoAverEqui(const QString& ini, TDisposicionHistoAverEqui& d, int alto) {
  // Returns before touching d.Alto, so the height remembered for the other tabs survives a drag
  // made on this one.
  if (d.PcBdAux == kPestanaImportesHistoAverEqui) return kAltoImportesMovidoHistoAverEqui;
  // A drag to 500 stores 400 and one to 100 stores 275.
  d.Alto = std::clamp(alto, kAltoMinHistoAverEqui, kAltoMaxHistoAverEqui);
  GuardarEnterosVentanaEqui(ini, kSeccionDisposicionHistoAver, {{"Alto", d.Alto}});
  return 0;
}

void GuardarPestanaHistoAverEqui(const QString& ini, TDisposicionHistoAverEqui& d, int pestana) {
  d.PcBdAux = pestana >= 0 && pestana <= 7 ? pestana : 0;
  GuardarEnterosVentanaEqui(ini, kSeccionDisposicionHistoAver, {{"PcBdAux", d.PcBdAux}});
}

int AltoPanelHistoAverEqui(const TDisposicionHistoAverEqui& d) {
  return PanelDetalleEqui(kPanelHistoAverEqui, d.PcBdAux, d.Alto).Alto;
}

// With limits 275 and 400, a height of 0 gives 275 and 320 stays 320. Minimo must not exceed
// Maximo, as std::clamp requires.
TPanelEqui PanelDetalleEqui(const TLimitesPanelEqui& l, int pestana, int alto) {
  if (pestana == l.PestanaFija) return {l.AltoFijo, l.AltoFijo};
  return {l.Minimo, std::clamp(alto, l.Minimo, l.Maximo)};
}

}  // namespace equipos
