// The refuelling editor over an owner kind: one fuel line of one vehicle
// refuelling (Combustible) or of one machine refuelling (CombusEqui), the
// line of the fuel page's active tab, with what it does to the own tank it
// draws on (its issue row in SaleCombus and the tank's stock in DepoCombus).
//
// The controller keeps the dialog's values; nothing is written before
// Aceptar. Aceptar checks the voucher or the tank's stock and saves in one
// unit of work: the record (its change code ACCION written and cleared for
// that record only), its issue row, the tank's stock moved from what the
// line drew before to what it draws now, and what the owner adds (a route
// fuel row, the machine's hours). A failure leaves nothing behind and the
// values stay for another Aceptar. The record's code is the one its post
// returns, never a predicted one. Delete removes the whole record and gives
// back what it drew.
//
// The owner kinds differ in their table's field names (TDuenoRepostaje) and
// in a few rules each subclass states: how a new line is proposed, how the
// money of the line is worked, and what the line drew before.
#pragma once

#include <QDate>
#include <QString>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/calc/calc_context.h"
#include "app/calc/pestanas_combus.h"
#include "app/fuel/salida_combus.h"
#include "app/warehouse/modo_edicion.h"

namespace engine {
class TDataSet;
class TField;
}  // namespace engine

namespace fuel {

using warehouse::TModoEdicion;

inline constexpr const char* kCantidadMayorExistencias = "La Cantidad es mayor que las existencias";
inline constexpr const char* kValeRepetido = "El vale introducido ya existe";
inline constexpr const char* kKmMenores = "Los kilómetros finales son menores que los kilómetros iniciales";
inline constexpr const char* kHorasMenores = "Las horas finales son menores que las iniciales";

// The values of the line the dialog shows and edits.
struct TLineaRepostaje {
  QDate fecha;
  std::optional<int> km_anterior, km_actual, recorrido;
  std::optional<double> h_anterior, h_actual, horas_trabajo;
  std::optional<bool> propio;  // "SI" own tank, "NO" outside pump; none until chosen
  int deposito = 0;
  QString s_deposito;
  int surtidor = 0;
  QString s_surtidor;
  std::optional<double> cantidad, precio, importe;
  int cod_descuento = 0;
  std::optional<double> tipo_descuento, descuento, total;
  int forma_pago = 0;
  QString s_forma_pago;  // the voucher number in vouchers mode
  int repostado_por = 0;
  QString s_repos_por;
  QString notas;
  bool operator==(const TLineaRepostaje&) const = default;
};

// A refuelling line's picks from the catalogues: each writes the code and
// its text (cut to the field's width) and is false, changing nothing, when
// the code names no row.
bool ElegirSurtidorLinea(const calc::CalcContext& ctx, TLineaRepostaje& d, int codigo);
bool ElegirFormaPagoLinea(const calc::CalcContext& ctx, TLineaRepostaje& d, int codigo);
void QuitarFormaPagoLinea(TLineaRepostaje& d);
bool ElegirConductorLinea(const calc::CalcContext& ctx, TLineaRepostaje& d, int codigo);
void QuitarConductorLinea(TLineaRepostaje& d);
// The discount code and its rate; the caller works the line's money again.
bool ElegirDescuentoLinea(const calc::CalcContext& ctx, TLineaRepostaje& d, int codigo);

// The stock texts of the chosen tank.
struct TStockDeposito {
  double cantidad = 0, importe_moneda = 0, contador = 0, precio = 0;
};

// What tells one owner kind's refuelling table from the other's. Field
// names are the bases the line number completes ("HORAS_ANT" -> "HORAS_ANT2").
struct TDuenoRepostaje {
  const char* tabla;
  const char* h_anterior;
  const char* h_actual;
  const char* horas_trabajo;
  const char* s_forma_pago;
  TDuenoSalida salida;
  const char* horas_menores;  // the warning when the hours now are below the previous
  bool rutas;                 // its records may come from a route fuel row (COD_COMBUS_RUTA)
  bool cambio_por_texto;      // an edit's change is judged on texts, not on catalogue codes
};
const TDuenoRepostaje& RepostajeVehiculo();
const TDuenoRepostaje& RepostajeEquipo();

class TEdicionRepostaje {
 public:
  virtual ~TEdicionRepostaje() = default;
  TEdicionRepostaje(const TEdicionRepostaje&) = delete;
  TEdicionRepostaje& operator=(const TEdicionRepostaje&) = delete;

  TModoEdicion Modo() const { return modo_; }
  const calc::CalcContext& Contexto() const { return ctx_; }
  const TDuenoRepostaje& Dueno() const { return dueno_; }
  // The fuel line 1..3 the editor fills, and its fuel.
  int Linea() const { return linea_; }
  int Orden() const { return orden_; }
  int CodCombus() const { return cod_combus_; }
  const QString& NombreCombus() const { return nombre_combus_; }
  // "Añadir Combustible  " (Editar, Eliminar) + the owner's text.
  QString Titulo() const;
  TLineaRepostaje& Datos() { return datos_; }
  const TLineaRepostaje& Datos() const { return datos_; }
  // The record's CODIGO: the one saved by the last Aceptar (0 before an
  // add is saved).
  int Codigo() const { return codigo_; }
  // Whether the line draws on an own tank (the page's tank notices).
  bool Propio() const { return datos_.propio.value_or(false); }
  bool Vales() const { return vales_; }
  bool PorCantidad() const { return por_cantidad_; }

  // ---- The dialog's rules
  // "SI"/"NO": own tank (the owner's proposal, with its price) or outside
  // pump (the only one, when there is one; no price).
  void ElegirPropio(bool propio);
  bool ElegirDeposito(int codigo);
  bool ElegirSurtidor(int codigo);
  bool ElegirFormaPago(int codigo);
  void QuitarFormaPago();
  bool ElegirConductor(int codigo);
  void QuitarConductor();
  // The line's money after a discount or an amount edit.
  virtual bool ElegirDescuento(int codigo) = 0;
  virtual void QuitarDescuento() = 0;
  virtual void SalirCantidad() = 0;
  virtual void SalirPrecio() = 0;
  virtual void SalirImporte() = 0;
  virtual void SalirDescuento() = 0;
  // Distance or hours worked; a warning when the after is below the
  // before (the distance is then cleared, the negative hours kept).
  void SalirKmActual();
  void SalirHorasActuales();
  // The chosen tank as stored now.
  std::optional<TStockDeposito> StockDeposito() const;

  // Add: a choice, a date, a quantity and a tank or pump; edit: a quantity
  // and a change in a compared value; delete: always.
  bool PuedeAceptar() const;
  bool HayCambios() const;

  // Saves (add, edit) or, after the question, deletes. True when done;
  // false when a check refused it (message shown), the user declined the
  // deletion or gave up on a lock. Other failures raise
  // calc::EErrorAceptar with the dialog's text, nothing written.
  bool Aceptar();
  // True when the dialog may close (no changes, or the user agreed).
  virtual bool Cancelar() const;
  // Escape: asks "¿Desea cerrar el diálogo sin guardar los cambios?"
  // whether or not anything changed; true when the dialog may close.
  bool Escapar() const;

  // For tests: runs inside Aceptar's unit of work after the issue row (or
  // the record, when there is none) is written.
  std::function<void()> EntrePasos;

 protected:
  // What a line drew from a tank: the tank and the litres or money.
  struct TLoSacado {
    bool existe = false;
    int deposito = 0;
    double valor = 0;
  };

  TEdicionRepostaje(const calc::CalcContext& ctx, const TDuenoRepostaje& dueno, TModoEdicion modo,
                    int codigo);
  // The owner's fuel line for the page's tab; raises when it has none.
  void ElegirLinea(const std::vector<calc::TCombusAsignado>& combustibles, int pagina);
  // Reads the record (edit, delete) or proposes a new line (add); called
  // last by the subclass's constructor.
  void Abrir();
  // The field of the editor's fuel line: "CANTIDAD" -> "CANTIDAD2".
  std::string Campo(const char* base) const;
  static void Aviso(const char* texto);

  // ---- What each owner kind states
  virtual QString TextoDueno() const = 0;
  // A new line (dated today): the values the owner proposes.
  virtual void AbrirNueva() = 0;
  // "SI" chosen: the tank the owner proposes.
  virtual void ProponerDeposito() = 0;
  // The owner's own fields of the read record.
  virtual void LeerDueno(engine::TDataSet& registro) = 0;
  // After a tank was chosen: its price (0 without one) into the line.
  virtual void PrecioDeposito(double precio) = 0;
  // Reads the owner again inside the unit of work; raises when it is gone.
  virtual void RefrescarDueno() = 0;
  // What the edited line drew before this save, and before a deletion.
  virtual TLoSacado SacadoAntes() const = 0;
  virtual TLoSacado SacadoAlBorrar(engine::TDataSet& registro) const = 0;
  // The litres or money the line draws now.
  virtual double ValorSalida() const = 0;
  // The owner's fields of the record, and of its issue row.
  virtual void EscribirDueno(engine::TDataSet& registro) const = 0;
  virtual void CompletarSalida(TSalidaCombus& s) const = 0;
  // Inside the unit of work after the tank's stock moved.
  virtual void TrasGuardar(engine::TDataSet& registro) = 0;
  // After an edit was saved: the values stand as the opened ones.
  virtual void TrasAceptar() {}

  calc::CalcContext ctx_;
  const TDuenoRepostaje& dueno_;
  TModoEdicion modo_;
  int linea_ = 0, orden_ = 0, cod_combus_ = 0;
  QString nombre_combus_;
  bool vales_ = false, por_cantidad_ = true;
  int codigo_ = 0;
  TLineaRepostaje datos_, original_;

 private:
  void LeerRegistro();
  std::optional<TStockDeposito> LeerDeposito(int codigo) const;
  void EscribirLinea(engine::TDataSet& f) const;
  bool Guardar();
  bool Eliminar();
};

}  // namespace fuel
