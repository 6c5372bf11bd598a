// The tool allotment of a vehicle (Dotacion): the page of the vehicle
// editor's tab "Dotación" with its sort order, its filter, the renewal of
// a line and the delivery receipt's check.
//
// Lines are added, changed and deleted by the material-line editor
// (purchasing::TEdicionLineaMaterial over the vehicle's editing session,
// `PadreDotacion` gives it the vehicle's fields). A renewal
// (`TRenovacionDotacion`) journals the line as it was with "R", the new
// handover date as its FECHA_BAJA and the reason as its MOTIVO_BAJA, and
// gives the line the new handover date and ACCION "R"; the vehicle
// editor's Accept archives the journal's "R" rows in HistoDotacion and
// issues the renewed warehouse lines, its Cancel undoes them.
//
// Filter: a warehouse article matches HERRAMIENTA (its code), a tool of
// the catalogue matches S_HERRAMIENTA (its name, the text every line
// keeps, picked or typed).
#pragma once

#include <QDate>
#include <QString>
#include <string>
#include <vector>

#include "app/calc/calc_datos.h"
#include "app/calc/edicion_documento.h"
#include "app/purchasing/linea_material.h"
#include "app/vehicles/dotacion_sesion.h"
#include "app/warehouse/filtro_stock.h"

namespace vehicles {

// Appends a term to a condition: " Where " first, " and " between.
void AnadirTermino(std::string& condicion, const std::string& termino);
// A date setting of Config.ini: none when blank or "30/12/1899".
QDate LeerFechaIni(const QString& config_ini, const QString& seccion, const QString& clave);

// A condition on allotment lines (Dotacion or HistoDotacion) with its one
// text parameter (:Herra, the catalogue tool's name).
struct TCondicionDotacion {
  std::string texto;  // " Where ..." or empty
  QString herramienta;
  void Parametros(calc::TConsulta& q) const;
};
// Each term when set: vehicle (0 counts, negative: any), family, warehouse
// article, catalogue tool (by name), handover dates from and to.
TCondicionDotacion CondicionLineasDotacion(int vehiculo, int familia, int articulo, const QString& herramienta,
                                           const QDate& desde, const QDate& hasta);

// The criteria of the page's filter (Config.ini, section DotacionVehi).
struct TCriteriosDotacion {
  int cod_familia = 0;
  QString familia;
  int cod_articulo = 0;
  QString articulo;
  int cod_herramienta = 0;
  QString herramienta;
  QDate desde, hasta;
  QString existencias;  // "SI", "NO" or empty
  bool HayFiltro() const {
    return cod_familia > 0 || cod_articulo > 0 || cod_herramienta > 0 || desde.isValid() || hasta.isValid();
  }
};
TCriteriosDotacion LeerCriteriosDotacion(const QString& config_ini);
// What the filter's article picker lists: with a family chosen, its
// articles of the stock choice; without one, every article.
warehouse::TFiltroStock FiltroArticuloDotacion(const TCriteriosDotacion& c);
// The article the picker chose (0: none, nothing changes) becomes the
// article criterion, code and name; false when none was chosen or it is
// gone.
bool ElegirArticuloDotacion(const calc::CalcContext& ctx, TCriteriosDotacion& c, int codigo);
void GuardarCriteriosDotacion(const QString& config_ini, const TCriteriosDotacion& c);

struct TFilaDotacion {
  int codigo = 0;
  QDate fecha_alta;
  QString herramienta, tipo, medida, notas;
  double cantidad = 0, precio = 0;
  bool almacen = false;
  // The amounts the grid shows, from quantity, price and the rates
  // (nothing when neither quantity nor price is above 0; a line without a
  // positive quantity takes the price as its amount).
  double tipo_impuesto = 0, base = 0, impuestos = 0, total = 0;
};

// The material-line editor's parent fields of a new line of the vehicle.
purchasing::TDocumentoLinea PadreDotacion(const TVehiculoAbierto& vehiculo, const QDate& hoy);

class TPaginaDotacion {
 public:
  TPaginaDotacion(const calc::CalcContext& ctx, int vehiculo);

  // Show: the saved sort order, the vehicle's lines without filter.
  void Mostrar();
  void Refrescar();
  const std::vector<TFilaDotacion>& Filas() const { return filas_; }
  bool HayLineas() const { return !filas_.empty(); }

  // "Fecha Alta" -> "Orden_Fecha", "Herramientas" -> "Orden_Herra"; other
  // columns keep the order. The order in force is saved.
  void OrdenarPorColumna(const QString& titulo);
  const std::string& Indice() const { return indice_; }

  // The filter dialog accepted / "Eliminar Filtro" (the cleared criteria
  // are saved).
  void AplicarFiltro(const TCriteriosDotacion& c);
  void EliminarFiltro();
  bool FiltroActivo() const { return criterios_.HayFiltro(); }
  const TCriteriosDotacion& Criterios() const { return criterios_; }

  // The checks before an action (right, lines; messages shown); false:
  // do nothing.
  enum class TAccion { Anadir, Editar, Eliminar, Renovar, Acta };
  bool PuedeEjecutar(TAccion accion) const;

 private:
  calc::CalcContext ctx_;
  int vehiculo_;
  std::string indice_;
  TCriteriosDotacion criterios_;
  std::vector<TFilaDotacion> filas_;
};

// Renewing a line ("Renovar herramientas").
class TRenovacionDotacion {
 public:
  TRenovacionDotacion(const calc::CalcContext& ctx, calc::TEdicionDocumento& sesion, int linea);

  const QString& Herramienta() const { return herramienta_; }
  QDate fecha;     // the new handover date (today proposed)
  QString motivo;  // the reason (MOTIVO_BAJA, at most 40)
  bool PuedeAceptar() const { return fecha.isValid() && !motivo.trimmed().isEmpty(); }
  // Journals and writes (see above); database failures raise
  // calc::EErrorAceptar.
  bool Aceptar();

 private:
  calc::CalcContext ctx_;
  calc::TEdicionDocumento& sesion_;
  int linea_;
  QString herramienta_;
};

}  // namespace vehicles
