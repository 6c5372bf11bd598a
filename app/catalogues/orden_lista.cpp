/*
 * Keeps a list's sort order and window size in the settings file between sessions. Each list has a
 * fixed table that pairs its sortable columns with index names; showing the list puts the saved
 * index on the engine table, and a title click starts from the index the table has at that moment.
 * Window sizes go through one generic read and write pair, which the companies window calls with
 * its own keys and minimums.
 */
#include "app/catalogues/orden_lista.h"

#include <algorithm>

#include "platform/ini_file.h"

namespace catalogos {

const TOrdenTitulos& OrdenEmpresas() {
  static const TOrdenTitulos orden{
      "Empresa", {{"EMPRESA", "Orden_Empre"}, {"POBLACION", "Orden_Poblacion"}, {"PROVINCIA", "Orden_Provincia"}}};
  return orden;
}

const TOrdenTitulos& OrdenEquiposEpi() {
  static const TOrdenTitulos orden{
      "EquiposEpi",
      {{"EQUIPO", "Orden_Equipo"}, {"REFERENCIA", "Orden_Referencia"}, {"S_PROVEEDOR", "Orden_Proveedor"}}};
  return orden;
}

const TOrdenTitulos& OrdenPersonal() {
  static const TOrdenTitulos orden{"Conductores",
                                   {{"S_EMPRESA", "Orden_Empre"},
                                    {"SITUACION", "Orden_Situacion"},
                                    {"CONDUCTOR", "Orden_Conductor"},
                                    {"CADUCA_PER_CON", "Orden_CaducaPer"}},
                                   QStringLiteral("Indice")};
  return orden;
}

namespace {
kit::TOrdenColumnas Columnas(const TOrdenTitulos& orden) {
  return kit::TOrdenColumnas(orden.seccion, orden.clave, orden.indices);
}
}  // namespace

std::string AplicarOrdenGuardado(const QString& ini, const TOrdenTitulos& orden, engine::TEngineTable& tabla,
                                 const std::string& actual) {
  // Only the orders a title gives; anything else is the primary order.
  kit::TOrdenColumnas columnas = Columnas(orden);
  columnas.Leer(ini, QString::fromStdString(actual));
  const std::string indice = columnas.Indice().toStdString();
  tabla.SetIndexName(indice);
  return indice;
}

std::string ClickTitulo(const QString& ini, const TOrdenTitulos& orden, engine::TEngineTable& tabla,
                        const std::string& campo) {
  kit::TOrdenColumnas columnas = Columnas(orden);
  // The column object is built anew for each click, so it must first be told the table's present
  // index; Elegir then works from that order.
  columnas.Fijar(QString::fromStdString(tabla.IndexName()));
  if (columnas.Elegir(QString::fromStdString(campo), ini))
    tabla.SetIndexName(columnas.Indice().toStdString());
  return columnas.Indice().toStdString();
}

TTamanoVentana LeerTamanoVentana(const QString& ini, const TClavesTamano& claves) {
  const platform::TIniFile f(ini);
  TTamanoVentana t;
  // The minimum applies on reading only: a saved height of 500 with a minimum of 600 gives 600,
  // and so does a missing key, read as 0.
  t.alto = std::max(f.ReadInteger(claves.seccion, claves.alto, 0), claves.alto_minimo);
  t.ancho = std::max(f.ReadInteger(claves.seccion, claves.ancho, 0), claves.ancho_minimo);
  return t;
}

void GuardarTamanoVentana(const QString& ini, const TClavesTamano& claves, const TTamanoVentana& tamano) {
  platform::TIniFile f(ini);
  f.WriteInteger(claves.seccion, claves.alto, tamano.alto);
  f.WriteInteger(claves.seccion, claves.ancho, tamano.ancho);
}

namespace {
// Filled by position: width comes before height here, while TTamanoVentana declares height first.
const TClavesTamano kTamanoEmpresas{QStringLiteral("Empresa"), QStringLiteral("FormAncho"), QStringLiteral("FormAlto"),
                                    kAnchoMinimoEmpresas, kAltoMinimoEmpresas};
}  // namespace

TTamanoVentana LeerTamanoEmpresas(const QString& ini) { return LeerTamanoVentana(ini, kTamanoEmpresas); }

void GuardarTamanoEmpresas(const QString& ini, const TTamanoVentana& tamano) {
  GuardarTamanoVentana(ini, kTamanoEmpresas, tamano);
}

}  // namespace catalogos
