/*
 * Loads and stores the history window's layout and sheet state in one ini section through the
 * equipment pages' shared ini helpers. The readers bring sizes within their limits as they read,
 * so the writers store what they are given. With an empty ini path the writers do nothing and the
 * orders' reader answers its defaults.
 */
#include "app/equipfuel/disposicion_histo_combus_equi.h"

#include <algorithm>

#include "app/equipment/disposicion_ventana_equi.h"
#include "platform/ini_file.h"

namespace equipfuel {

namespace {

const QString kSeccionDisposicionHistoCombus = QStringLiteral("HistoCombusEqui");

}  // namespace

TDisposicionHistoCombusEqui LeerDisposicionHistoCombusEqui(const QString& ini) {
  const equipos::TTamanoVentanaEqui t = equipos::LeerTamanoVentanaEqui(ini, kSeccionDisposicionHistoCombus);
  TDisposicionHistoCombusEqui d;
  // Limits apply on reading: a saved height of 0 opens at 600, and a saved panel width of 900
  // comes back as 760.
  d.FormAlto = std::max(t.FormAlto, kAltoMinHistoCombusEqui);
  d.FormAncho = std::max(t.FormAncho, kAnchoMinHistoCombusEqui);
  d.Ancho = std::clamp(equipos::LeerEnteroVentanaEqui(ini, kSeccionDisposicionHistoCombus, "Ancho"),
                       kAnchoMinEquiposHistoCombusEqui, kAnchoMaxEquiposHistoCombusEqui);
  return d;
}

void GuardarTamanoHistoCombusEqui(const QString& ini, int alto, int ancho) {
  if (!ini.isEmpty()) equipos::GuardarTamanoVentanaEqui(ini, kSeccionDisposicionHistoCombus, alto, ancho);
}

void GuardarAnchoHistoCombusEqui(const QString& ini, int ancho) {
  if (!ini.isEmpty()) equipos::GuardarEnterosVentanaEqui(ini, kSeccionDisposicionHistoCombus, {{"Ancho", ancho}});
}

TOrdenesHistoCombusEqui LeerOrdenesHistoCombusEqui(const QString& ini) {
  TOrdenesHistoCombusEqui o;
  // No file to read: three empty orders and the first sheet.
  if (ini.isEmpty()) return o;
  const platform::TIniFile f(ini);
  // Keys count from 1 and the array from 0, so IndiceCombus1 lands in Indice[0].
  for (int n = 1; n <= 3; ++n) {
    o.Indice[static_cast<std::size_t>(n - 1)] =
        f.ReadString(kSeccionDisposicionHistoCombus, "IndiceCombus" + QString::number(n), QString()).left(60);
  }
  const int pagina = equipos::LeerEnteroVentanaEqui(ini, kSeccionDisposicionHistoCombus, "PaginaControl");
  o.Pagina = pagina <= 2 ? pagina : 0;
  return o;
}

void GuardarIndiceHistoCombusEqui(const QString& ini, int linea, const QString& indice) {
  // A line outside 1..3 is ignored, so no key is written that LeerOrdenesHistoCombusEqui would not
  // read back.
  if (ini.isEmpty() || linea < 1 || linea > 3) return;
  platform::TIniFile(ini).WriteString(kSeccionDisposicionHistoCombus, "IndiceCombus" + QString::number(linea), indice);
}

void GuardarPaginaHistoCombusEqui(const QString& ini, int pagina) {
  if (!ini.isEmpty()) equipos::GuardarEnterosVentanaEqui(ini, kSeccionDisposicionHistoCombus, {{"PaginaControl", pagina}});
}

}  // namespace equipfuel
