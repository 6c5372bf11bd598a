// The tool allotment history ("Histórico de Dotación"): the archived
// vehicles (HistoMatriculas) and the replaced tool lines (HistoDotacion) of
// the selected one, their total, the filter, the deletion of lines and the
// printed list (staged in the local ListaDotacion).
//
// The lines shown are those of the selected archived vehicle within the
// criteria; "Todos los Registros" deletes exactly those. A tool of the
// catalogue matches a line by its name (S_HERRAMIENTA). The printed amount
// of a line is its stored IMPORTE.
#pragma once

#include <QDate>
#include <QString>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "app/calc/calc_context.h"
#include "app/vehicles/catalogos_vehi_opciones.h"
#include "engine/sql/datasets/dataset.h"

namespace vehicles {

// Config.ini, section HistoDotacion: Empresa, Herramienta, FechaDel, FechaAl.
struct TCriteriosHistoDotacion {
  int empresa = 0;
  int herramienta = 0;  // Herramientas.CODIGO
  QDate desde, hasta;
  bool HayFiltro() const { return empresa > 0 || herramienta > 0 || desde.isValid() || hasta.isValid(); }
};
TCriteriosHistoDotacion LeerCriteriosHistoDotacion(const QString& config_ini);
void GuardarCriteriosHistoDotacion(const QString& config_ini, const TCriteriosHistoDotacion& c);

// The window (HistoDotacion: FormAncho, FormAlto, at least 800 x 600), its
// vehicle panel (Ancho, 182 to 580) and notes panel (Alto, 74 to 120).
const TClavesTamano& ClavesTamanoHistoDotacion();
inline constexpr int kPanelVehiculosMinimo = 182, kPanelVehiculosMaximo = 580;
inline constexpr int kPanelNotasMinimo = 74, kPanelNotasMaximo = 120;

struct TVehiculoHistorico {
  int cod_matri = 0;
  int empresa = 0;
  QString matricula, cod_unidad, s_tipovehi, s_empresa;
};

struct TFilaHistoDotacion {
  int codigo = 0;
  QString herramienta, matricula, motivo, notas;
  QDate fecha_alta, fecha_baja;
  double cantidad = 0, precio = 0, importe = 0;
  QString duracion;  // TextoDuracion(baja, alta) when the leaving date is set
};

// Sort orders: archived vehicles by "Orden_Matri", "Orden_CodUnidad",
// "Orden_TipoVehi", "Orden_Empre_Matri"; lines by "Orden_Herra",
// "Orden_FechaA", "Orden_FechaB" ("" the tables' own order).
std::vector<TVehiculoHistorico> VehiculosHistoDotacion(const calc::CalcContext& ctx,
                                                       const TCriteriosHistoDotacion& c, const std::string& indice);
// "Buscar Matricula" / "Repetir Busqueda": the archived vehicles as the
// list shows them, standing on row `actual` (0-based), are handed to
// `buscar` (the list screens' text search); the row it leaves them on when
// it found one, -1 otherwise.
int BuscarVehiculoHistorico(const calc::CalcContext& ctx, const TCriteriosHistoDotacion& c, const std::string& indice,
                            int actual, const std::function<bool(engine::TDataSet&)>& buscar);
std::vector<TFilaHistoDotacion> FilasHistoDotacion(const calc::CalcContext& ctx, int cod_matri,
                                                   const TCriteriosHistoDotacion& c, const std::string& indice);
// "Importe total: " + the sum of IMPORTE of the lines shown ("%.2n") + " ";
// empty when there is none.
QString TextoImporteTotal(const calc::CalcContext& ctx, int cod_matri, const TCriteriosHistoDotacion& c);

// The read-only view of one line ("Visualizar Datos"): caption and text of
// each field shown, in order; empty when the line is gone.
std::vector<std::pair<QString, QString>> DatosLineaHistoDotacion(const calc::CalcContext& ctx, int linea);

// "Registro Seleccionado": asks (caption "Eliminar registro"); the lines
// deleted (0 or 1).
int EliminarRegistroHistoDotacion(const calc::CalcContext& ctx, int linea);
// "Todos los Registros": asks; deletes the lines shown (the vehicle's
// within the criteria) in one statement; the lines deleted.
int EliminarTodosHistoDotacion(const calc::CalcContext& ctx, int cod_matri, const TCriteriosHistoDotacion& c);

// The printed list: the selected archived vehicle, or every archived
// vehicle of its company (all when it has none), each with its lines of
// the date criteria, staged into ListaDotacion (emptied first); the rows
// staged.
int PrepararListaHistoDotacion(const calc::CalcContext& ctx, const TVehiculoHistorico& seleccionado, bool todos,
                               const TCriteriosHistoDotacion& c);
// The report's order of ListaDotacion for a lines order: "Matri_Herra",
// "Empre_Herra" (company criterion set), ...
std::string IndiceInformeHistoDotacion(const std::string& indice, bool con_empresa);

// The sums the report prints: per company, per company and plate, all.
struct TSumasHistoDotacion {
  std::map<QString, double> empresa;
  std::map<std::pair<QString, QString>, double> vehiculo;
  double total = 0;
};
TSumasHistoDotacion SumasListaDotacion(const calc::CalcContext& ctx);

}  // namespace vehicles
