/*
 * Loads one invoice into datos_, applies the choices made in the editor and writes it back to
 * Facturas. Amounts are not kept with the data: Importes derives them from the current values each
 * time, and Guardar stores that result. Aceptar leads to Guardar for all three modes, deletion
 * included. The outcome is kept in hecho_, and codigo_ and original_ move on only after a
 * successful save.
 */
#include "app/purchasing/edicion_factura.h"

#include <stdexcept>

#include "app/calc/calc_datos.h"
#include "app/calc/campos_registro.h"
#include "app/calc/tipos_importe.h"
#include "app/warehouse/campos_fila.h"
#include "app/warehouse/fila_codigo.h"
#include "app/warehouse/reintento.h"
#include "common/mensajes.h"

namespace purchasing {
namespace {

// Writes the four amounts of one side of the invoice, the total or the partial one. Without a
// block the columns are cleared, so a side that doesn't apply is stored as empty and not as zero;
// the 0 passed below is then just a filler.
void PonerBloque(engine::TDataSet& f, const std::optional<TLineMoney>& b, const char* descuento, const char* base,
                 const char* impuestos, const char* total) {
  const auto poner = [&](const char* campo, TCurrency valor) {
    if (b) {
      warehouse::EscribirMoneda(f.FieldByName(campo), valor);
    } else {
      f.FieldByName(campo).Clear();
    }
  };
  poner(descuento, b ? b->Descuento : 0);
  poner(base, b ? b->BaseImponible : 0);
  poner(impuestos, b ? b->Impuestos : 0);
  poner(total, b ? b->Total : 0);
}

}  // namespace

TEdicionFactura::TEdicionFactura(const calc::CalcContext& ctx, TModoEdicion modo, int codigo)
    : TEdicionFicha(ctx, modo, codigo) {
  // A new invoice keeps the defaults of TDatosFactura; the other modes read the stored row.
  if (modo_ != TModoEdicion::Anadir) {
    warehouse::TFilaCodigo q(ctx_, "Facturas", codigo_);
    using calc::Entero;
    using calc::Texto;
    TDatosFactura& d = datos_;
    d.num_factura = Texto(q.Campo("NUM_FACTURA"));
    d.fecha = calc::Fecha(q.Campo("FECHA"));
    d.proveedor = Entero(q.Campo("PROVEEDOR"));
    d.s_proveedor = Texto(q.Campo("S_PROVEEDOR"));
    d.taller = Entero(q.Campo("TALLER"));
    d.s_taller = Texto(q.Campo("S_TALLER"));
    d.doc_escaneado = Texto(q.Campo("DOC_ESCANEADO"));
    d.imputada = q.Campo("IMPUTADA").AsBoolean();
    // The column holds the opposite of the member: true in TIPO_IMPU is "Total", false is
    // "Partial". Guardar inverts it again when writing.
    d.parcial = !q.Campo("TIPO_IMPU").AsBoolean();
    d.importe = warehouse::LeerMoneda(q.Campo("IMPORTE"));
    d.importe_par = warehouse::LeerMoneda(q.Campo("IMPORTE_PAR"));
    d.tipo_descuento = Entero(q.Campo("TIPO_DESCUENTO"));
    d.tipo_impuesto = Entero(q.Campo("TIPO_IMPUESTO"));
    d.tipo_descto_par = Entero(q.Campo("TIPO_DESCTO_PAR"));
    d.tipo_impu_par = Entero(q.Campo("TIPO_IMPU_PAR"));
    d.notas = Texto(q.Campo("NOTAS"));
  }
  // Copy of the data as loaded, taken after the fields are filled so that it holds the stored
  // values.
  original_ = datos_;
}

// Choosing supplier 5 sets the workshop to 0 with an empty name. The two methods call each other,
// but the call with code 0 doesn't call back, so it ends there. Clearing one side with 0 leaves
// the other as it was.
void TEdicionFactura::ElegirProveedor(int codigo, const QString& nombre) {
  datos_.proveedor = codigo;
  datos_.s_proveedor = codigo > 0 ? nombre.left(40) : QString();
  if (codigo > 0) ElegirTaller(0, {});
}

void TEdicionFactura::ElegirTaller(int codigo, const QString& nombre) {
  datos_.taller = codigo;
  datos_.s_taller = codigo > 0 ? nombre.left(40) : QString();
  if (codigo > 0) ElegirProveedor(0, {});
}

void TEdicionFactura::ElegirTipo(bool parcial) {
  // An unset partial amount counts as 0, so the question appears just when there is something to
  // lose.
  if (!parcial && datos_.importe_par.value_or(0) > 0 &&
      common::MostrarPregunta(QStringLiteral("Atención"), QStringLiteral("Se eliminarán los datos del Importe Parcial"),
                              true, common::BotonesPregunta::SiNo, common::TipoMensaje::Confirmacion)) {
    datos_.importe_par.reset();
    datos_.tipo_descto_par = 0;
    datos_.tipo_impu_par = 0;
  }
  // Set whatever the answer was: No keeps the partial values in datos_ but doesn't cancel the
  // change of type.
  datos_.parcial = parcial;
}

// Looks up the percentages of the four codes on each call, so the result follows the latest
// choice. The total amount counts as 0 when unset, but the partial one is passed on as unset.
TImportesFactura TEdicionFactura::Importes() const {
  const TDatosFactura& d = datos_;
  return CalcularFactura(d.importe.value_or(0),
                         {calc::PorcentajeDescuento(ctx_, d.tipo_descuento), calc::PorcentajeImpuesto(ctx_, d.tipo_impuesto)},
                         d.imputada, d.parcial, d.importe_par,
                         {calc::PorcentajeDescuento(ctx_, d.tipo_descto_par),
                          calc::PorcentajeImpuesto(ctx_, d.tipo_impu_par)});
}

QString TEdicionFactura::Titulo() const {
  return QString::fromUtf8(warehouse::TituloModo(modo_, "Añadir Facturas", "Editar Facturas", "Eliminar Facturas"));
}

bool TEdicionFactura::PuedeAceptar() const {
  // The date is the one field that must be filled in; number, supplier and amounts may stay empty.
  return warehouse::PuedeAceptarModo(modo_, datos_.fecha.isValid(), HayCambios());
}

void TEdicionFactura::Guardar() {
  // The block below may run more than once, so the new code goes to a local variable and the
  // members are left alone until it has succeeded.
  int codigo = codigo_;
  hecho_ = warehouse::ConReintento([&] {
    calc::TUnidadTrabajo uow(ctx_);
    calc::TTabla fac(ctx_, calc::TBase::Principal, "Facturas");
    // A filter left on the table could hide the row from Locate.
    fac->SetFiltered(false);
    if (modo_ == TModoEdicion::Anadir) {
      fac->Append();
    } else {
      // The invoice may have been deleted since the editor was opened.
      if (!fac->Locate("CODIGO", codigo_)) {
        throw std::runtime_error("Facturas " + std::to_string(codigo_) + " no longer exists");
      }
      if (modo_ == TModoEdicion::Eliminar) {
        fac->Delete();
        uow.Confirmar();
        // Leaves only the block; the lines after it still run for a deletion.
        return;
      }
      fac->Edit();
    }
    engine::TDataSet& f = fac.t();
    const TDatosFactura& d = datos_;
    const TImportesFactura imp = Importes();
    using warehouse::Poner;
    Poner(f, "NUM_FACTURA", d.num_factura.left(15));
    calc::PonerFecha(f.FieldByName("FECHA"), d.fecha);
    f.FieldByName("PROVEEDOR").SetAsInteger(d.proveedor);
    Poner(f, "S_PROVEEDOR", d.s_proveedor);
    f.FieldByName("TALLER").SetAsInteger(d.taller);
    Poner(f, "S_TALLER", d.s_taller);
    Poner(f, "DOC_ESCANEADO", d.doc_escaneado.left(250));
    warehouse::PonerMoneda(f, "IMPORTE", d.importe);
    f.FieldByName("TIPO_DESCUENTO").SetAsInteger(d.tipo_descuento);
    f.FieldByName("TIPO_IMPUESTO").SetAsInteger(d.tipo_impuesto);
    PonerBloque(f, imp.total, "DESCUENTO", "BASE_IMPONIBLE", "IMPUESTOS", "TOTAL");
    f.FieldByName("IMPUTADA").SetAsBoolean(d.imputada);
    Poner(f, "S_IMPUTADA", d.imputada ? "SI" : "NO");
    f.FieldByName("TIPO_IMPU").SetAsBoolean(!d.parcial);
    // The type's text is stored just for an imputed invoice, although TIPO_IMPU itself is written
    // in both cases.
    if (d.imputada) {
      Poner(f, "S_TIPO_IMPU", d.parcial ? "Parcial" : "Total");
    } else {
      f.FieldByName("S_TIPO_IMPU").Clear();
    }
    // The partial side only while it applies; cleared otherwise.
    if (imp.parcial) {
      warehouse::PonerMoneda(f, "IMPORTE_PAR", d.importe_par);
      f.FieldByName("TIPO_DESCTO_PAR").SetAsInteger(d.tipo_descto_par);
      f.FieldByName("TIPO_IMPU_PAR").SetAsInteger(d.tipo_impu_par);
    } else {
      for (const char* campo : {"IMPORTE_PAR", "TIPO_DESCTO_PAR", "TIPO_IMPU_PAR"}) f.FieldByName(campo).Clear();
    }
    PonerBloque(f, imp.parcial, "DESCUENTO_PAR", "BASE_IMPO_PAR", "IMPUESTOS_PAR", "TOTAL_PAR");
    warehouse::PonerMoneda(f, "DIFERENCIA", imp.diferencia);
    Poner(f, "NOTAS", d.notas);
    f.FieldByName("fPRUEBA").SetAsBoolean(calc::ValorDatosPrueba());
    fac->Post();
    // CODIGO isn't assigned here, so it is read back from the row after Post and before the unit
    // of work is confirmed.
    codigo = calc::Entero(fac.Campo("CODIGO"));
    uow.Confirmar();
  });
  if (hecho_) {
    codigo_ = codigo;
    original_ = datos_;
  }
}

bool TEdicionFactura::Aceptar() {
  // Cleared first so that an earlier success can't be taken for this one.
  hecho_ = false;
  // Both callbacks are Guardar because it handles the deletion itself.
  if (!warehouse::AceptarEditor(modo_, [this] { Guardar(); }, [this] { Guardar(); })) return false;
  return hecho_;
}

}  // namespace purchasing
