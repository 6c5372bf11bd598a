/*
 * Edits one return in OtrasDevoRep whose article and supplier are plain text, so saving or
 * deleting it moves no stock. Leaving a box or choosing a rate recalculates the amounts downwards,
 * from importe through descuento and base_imponible to impuestos and total, starting at the step
 * that changed. The percentages of the chosen codes are kept in tasa_descuento_ and
 * tasa_impuesto_, which must change together with the codes. Aceptar writes the amounts as they
 * stand, in one unit of work that ConReintento may repeat.
 */
#include "app/warehouse/edicion_otra_devolucion.h"

#include <stdexcept>

#include "app/calc/calc_datos.h"
#include "app/calc/tipos_importe.h"
#include "app/warehouse/campos_fila.h"
#include "app/warehouse/edicion_devolucion.h"
#include "app/warehouse/fila_codigo.h"
#include "app/warehouse/reintento.h"

namespace warehouse {
namespace {

using calc::Entero;
using calc::Texto;

// Empty, 0 and negative all count as not given.
bool Positivo(const std::optional<TCurrency>& v) { return v && *v > 0; }

}  // namespace

TEdicionOtraDevolucion::TEdicionOtraDevolucion(const calc::CalcContext& ctx, TModoEdicion modo, int codigo)
    : TEdicionFicha(ctx, modo, codigo) {
  if (modo_ == TModoEdicion::Anadir) {
    Nueva();
  } else {
    Leer();
  }
}

// The chosen state is carried over to the next return. original_ stays blank instead of copying
// datos_, so the date alone makes a new return differ from it.
void TEdicionOtraDevolucion::Nueva() {
  codigo_ = 0;
  const int estado = datos_.estado;
  datos_ = {};
  datos_.estado = estado;
  datos_.fecha = ctx_.Hoy();
  tasa_descuento_ = tasa_impuesto_ = 0;
  original_ = {};
}

void TEdicionOtraDevolucion::Leer() {
  TFilaCodigo q(ctx_, "OtrasDevoRep", codigo_);
  TDatosOtraDevolucion& d = datos_;
  d.fecha = calc::Fecha(q.Campo("FECHA_DEV"));
  d.albaran = Texto(q.Campo("ALBARAN"));
  const QString estado = Texto(q.Campo("ESTADO"));
  // Other text, or none, becomes -1, which Aceptar writes back as an empty state.
  d.estado = estado == kEstadoPendiente ? 0 : estado == kEstadoAbonado ? 1 : -1;
  d.fecha_abono = calc::Fecha(q.Campo("FECHA_ABONO"));
  d.doc_abono = Texto(q.Campo("DOC_ABONO"));
  d.articulo = Texto(q.Campo("ARTICULO"));
  d.referencia = Texto(q.Campo("REFERENCIA"));
  d.proveedor = Texto(q.Campo("PROVEEDOR"));
  d.cantidad = LeerMoneda(q.Campo("CANTIDAD"));
  d.precio = LeerMoneda(q.Campo("PRECIO"));
  // The amounts are read as stored and not recalculated, so figures typed by hand survive
  // reopening.
  d.importe = LeerMoneda(q.Campo("IMPORTE"));
  d.descuento = LeerMoneda(q.Campo("DESCUENTO"));
  d.base_imponible = LeerMoneda(q.Campo("BASE_IMPONIBLE"));
  d.impuestos = LeerMoneda(q.Campo("IMPUESTOS"));
  d.total = LeerMoneda(q.Campo("TOTAL"));
  d.tipo_descuento = Entero(q.Campo("TIPO_DESCUENTO"));
  d.tipo_impuesto = Entero(q.Campo("TIPO_IMPUESTO"));
  d.notas = Texto(q.Campo("NOTAS"));
  // The row holds only the rate codes, so the percentages are looked up again; code 0 means no
  // rate and needs no lookup.
  tasa_descuento_ = d.tipo_descuento > 0 ? calc::PorcentajeDescuento(ctx_, d.tipo_descuento) : 0;
  tasa_impuesto_ = d.tipo_impuesto > 0 ? calc::PorcentajeImpuesto(ctx_, d.tipo_impuesto) : 0;
  original_ = datos_;
}

// Last step of the chain. With a tax code the tax is recalculated, otherwise the present one
// stays: base 90 at 21 % gives 18.90 and a total of 108.90.
void TEdicionOtraDevolucion::HastaElTotal() {
  TDatosOtraDevolucion& d = datos_;
  if (d.tipo_impuesto > 0) d.impuestos = Porcentaje(d.base_imponible.value_or(0), tasa_impuesto_);
  d.total = d.base_imponible.value_or(0) + d.impuestos.value_or(0);
}

// With a discount code the discount is recalculated, otherwise a typed one stays: 100 at 10 %
// gives 10 and a base of 90, and then tax and total follow.
void TEdicionOtraDevolucion::DesdeElImporte() {
  TDatosOtraDevolucion& d = datos_;
  if (d.tipo_descuento > 0) d.descuento = Porcentaje(d.importe.value_or(0), tasa_descuento_);
  d.base_imponible = d.importe.value_or(0) - d.descuento.value_or(0);
  HastaElTotal();
}

// A quantity of 0 is accepted and brings importe down to 0. An empty quantity, or no price above
// 0, changes nothing, so an importe typed directly is kept.
void TEdicionOtraDevolucion::SalirCantidad() {
  if (!datos_.cantidad || !Positivo(datos_.precio)) return;
  datos_.importe = Producto(*datos_.cantidad, *datos_.precio);
  DesdeElImporte();
}

void TEdicionOtraDevolucion::SalirPrecio() {
  if (!Positivo(datos_.cantidad) || !Positivo(datos_.precio)) return;
  datos_.importe = Producto(*datos_.cantidad, *datos_.precio);
  DesdeElImporte();
}

// Starts below DesdeElImporte, which would replace the typed discount with the code's percentage.
// Importe 100 with 15 typed gives a base of 85.
void TEdicionOtraDevolucion::SalirDescuento() {
  if (!Positivo(datos_.descuento)) return;
  datos_.base_imponible = datos_.importe.value_or(0) - *datos_.descuento;
  HastaElTotal();
}

// The typed tax counts only without a tax code; with one, HastaElTotal calculates it again.
void TEdicionOtraDevolucion::SalirImpuestos() {
  if (!Positivo(datos_.impuestos)) return;
  HastaElTotal();
}

// The rate is kept even while there is no importe, ready for when quantity and price produce one.
void TEdicionOtraDevolucion::ElegirDescuento(int codigo) {
  datos_.tipo_descuento = codigo;
  tasa_descuento_ = calc::PorcentajeDescuento(ctx_, codigo);
  if (Positivo(datos_.importe)) DesdeElImporte();
}

void TEdicionOtraDevolucion::ElegirImpuesto(int codigo) {
  datos_.tipo_impuesto = codigo;
  tasa_impuesto_ = calc::PorcentajeImpuesto(ctx_, codigo);
  if (Positivo(datos_.base_imponible)) HastaElTotal();
}

// The discount ends as 0 when there is an importe and as empty when there is none. The base
// returns to the full importe, so 100 less 10 goes from 90 back to 100.
void TEdicionOtraDevolucion::QuitarDescuento() {
  datos_.tipo_descuento = 0;
  tasa_descuento_ = 0;
  datos_.descuento.reset();
  if (Positivo(datos_.importe)) {
    datos_.descuento = 0;
    datos_.base_imponible = datos_.importe;
    HastaElTotal();
  }
}

void TEdicionOtraDevolucion::QuitarImpuesto() {
  // The code must go before HastaElTotal runs, or the tax would be calculated again; with code 0
  // the total equals the base.
  datos_.tipo_impuesto = 0;
  tasa_impuesto_ = 0;
  datos_.impuestos.reset();
  if (Positivo(datos_.base_imponible)) {
    datos_.impuestos = 0;
    HastaElTotal();
  }
}

// A pending return has no credit date, so choosing 0 drops it; the credit document stays.
void TEdicionOtraDevolucion::ElegirEstado(int estado) {
  datos_.estado = estado;
  if (estado == 0) datos_.fecha_abono = {};
}

// A valid credit date implies the credited state; an empty one leaves the state as chosen.
void TEdicionOtraDevolucion::SalirFechaAbono() {
  if (datos_.fecha_abono.isValid()) ElegirEstado(1);
}

QString TEdicionOtraDevolucion::Titulo() const {
  return QString::fromUtf8(TituloModo(modo_, "Añadir Devolución de Repuestos", "Editar Otras Devoluciónes de Repuestos",
                                      "Eliminar Devolución de Repuestos"));
}

bool TEdicionOtraDevolucion::PuedeAceptar() const {
  // The quantity only has to be present; 0 passes.
  return PuedeAceptarModo(modo_, datos_.fecha.isValid() && !datos_.articulo.isEmpty() && datos_.cantidad.has_value(), HayCambios());
}

// Prepares both actions and lets AceptarEditor run the one for the mode. Each sets hecho_, which
// stays false when the user gives up on a lock.
bool TEdicionOtraDevolucion::Aceptar() {
  hecho_ = false;
  if (!PuedeAceptar()) return false;
  const auto eliminar = [this] {
    hecho_ = ConReintento([&] {
      calc::TUnidadTrabajo uow(ctx_);
      calc::TTabla t(ctx_, calc::TBase::Principal, "OtrasDevoRep");
      t->SetFiltered(false);
      if (!t->Locate("CODIGO", codigo_)) {
        throw std::runtime_error("OtrasDevoRep " + std::to_string(codigo_) + " no longer exists");
      }
      t->Delete();
      uow.Confirmar();
    });
  };
  const auto guardar = [this] {
    const TDatosOtraDevolucion& d = datos_;
    // Held in a local until the unit of work is confirmed, so a rolled-back try does not change
    // codigo_.
    int codigo = codigo_;
    hecho_ = ConReintento([&] {
      calc::TUnidadTrabajo uow(ctx_);
      calc::TTabla t(ctx_, calc::TBase::Principal, "OtrasDevoRep");
      t->SetFiltered(false);
      if (modo_ == TModoEdicion::Anadir) {
        t->Append();
      } else {
        if (!t->Locate("CODIGO", codigo_)) {
          throw std::runtime_error("OtrasDevoRep " + std::to_string(codigo_) + " no longer exists");
        }
        t->Edit();
      }
      engine::TDataSet& f = t.t();
      PonerFecha(f, "FECHA_DEV", d.fecha);
      // Texts are cut only on their way into the row; datos_ keeps them whole, and the notes go in
      // uncut.
      Poner(f, "ALBARAN", d.albaran.left(12));
      Poner(f, "ESTADO", d.estado == 0 ? kEstadoPendiente : d.estado == 1 ? kEstadoAbonado : "");
      PonerFecha(f, "FECHA_ABONO", d.fecha_abono);
      Poner(f, "DOC_ABONO", d.doc_abono.left(12));
      Poner(f, "ARTICULO", d.articulo.left(40));
      Poner(f, "REFERENCIA", d.referencia.left(30));
      Poner(f, "PROVEEDOR", d.proveedor.left(40));
      PonerMoneda(f, "CANTIDAD", d.cantidad);
      PonerMoneda(f, "PRECIO", d.precio);
      PonerMoneda(f, "IMPORTE", d.importe);
      PonerMoneda(f, "DESCUENTO", d.descuento);
      PonerMoneda(f, "BASE_IMPONIBLE", d.base_imponible);
      PonerMoneda(f, "IMPUESTOS", d.impuestos);
      PonerMoneda(f, "TOTAL", d.total);
      f.FieldByName("TIPO_DESCUENTO").SetAsInteger(d.tipo_descuento);
      f.FieldByName("TIPO_IMPUESTO").SetAsInteger(d.tipo_impuesto);
      Poner(f, "NOTAS", d.notas);
      f.FieldByName("fPRUEBA").SetAsBoolean(calc::ValorDatosPrueba());
      t->Post();
      codigo = Entero(t.Campo("CODIGO"));
      uow.Confirmar();
    });
    if (hecho_) codigo_ = codigo;
  };
  if (!AceptarEditor(modo_, eliminar, guardar)) return false;
  // After a saved edit the stored values are the new originals, so Cancelar closes without asking.
  if (hecho_ && modo_ == TModoEdicion::Editar) original_ = datos_;
  return hecho_;
}

// A failed or declined save stops before Nueva, so the typed values stay.
bool TEdicionOtraDevolucion::Continuar() {
  if (modo_ != TModoEdicion::Anadir || !Aceptar()) return false;
  Nueva();
  return true;
}

bool TEdicionOtraDevolucion::Cancelar() const {
  // A new return always holds its date: the question is always asked.
  if (modo_ == TModoEdicion::Anadir) return ConfirmarCancelar();
  return !HayCambios() || ConfirmarCancelar();
}

}  // namespace warehouse
