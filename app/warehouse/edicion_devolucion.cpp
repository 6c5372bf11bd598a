/*
 * Records returns of articles in DevolucionesRep and moves the stock to match: adding one takes
 * units out, deleting it puts them back. DesdeEntrada or BuscarCodBarras fills datos_ and sets
 * existencias_, the most that may be returned, which SalirCantidad checks when the quantity is
 * entered. Aceptar then runs Guardar or Eliminar, each changing the return and the stock in one
 * unit of work. Guardar checks the quantity again against the stored stock, since existencias_ may
 * be out of date by then.
 */
#include "app/warehouse/edicion_devolucion.h"

#include <stdexcept>

#include "app/calc/calc_datos.h"
#include "app/calc/stock_repuestos.h"
#include "app/calc/tipos_importe.h"
#include "app/warehouse/campos_fila.h"
#include "app/warehouse/fila_codigo.h"
#include "app/warehouse/reintento.h"
#include "common/mensajes.h"

namespace warehouse {
namespace {

using calc::Entero;
using calc::Texto;

const char* const kTextoExcede = "La cantidad es mayor que las existencias en Almacén";

// The stock held fewer units than the return takes (read under the lock).
class EExcedeExistencias : public std::runtime_error {
 public:
  EExcedeExistencias() : std::runtime_error("return above the stock") {}
};

void AvisarExcede() { common::MostrarMensaje("Atención", kTextoExcede, common::TipoMensaje::Atencion); }

// The price and the tax and discount rates an entry or an article
// proposes: each only when it has one.
void ProponerImportes(const calc::CalcContext& ctx, TDatosDevolucion& d, TCurrency precio, int impuesto,
                      int descuento) {
  if (precio > 0) d.precio = precio;
  // Entries and articles hold a rate's code, while a return keeps the percentage itself, so the
  // code is converted here.
  if (impuesto > 0) d.tipo_impuesto = calc::PorcentajeImpuesto(ctx, impuesto);
  if (descuento > 0) d.tipo_descuento = calc::PorcentajeDescuento(ctx, descuento);
}

}  // namespace

// Choices 0 and 1 are taken as given. With any other value the state follows from the credit data,
// and needs both parts: a valid date with an empty document is still kEstadoPendiente.
QString EstadoDevolucion(int elegido, const QDate& fecha_abono, const QString& doc_abono) {
  if (elegido == 0) return kEstadoPendiente;
  if (elegido == 1) return kEstadoAbonado;
  if (!fecha_abono.isValid()) return kEstadoPendiente;
  return doc_abono.isEmpty() ? kEstadoPendiente : kEstadoAbonado;
}

TEdicionDevolucion::TEdicionDevolucion(const calc::CalcContext& ctx, TModoEdicion modo, int codigo)
    : TEdicionFicha(ctx, modo, codigo) {
  if (modo_ == TModoEdicion::Editar) throw std::invalid_argument("a recorded return is not edited");
  if (modo_ == TModoEdicion::Anadir) {
    Nueva();
  } else {
    LeerDevolucion();
  }
}

void TEdicionDevolucion::Nueva() {
  codigo_ = 0;
  datos_ = {};
  datos_.fecha = ctx_.Hoy();
  // There is no article yet, so the limit is 0 until one is loaded.
  existencias_ = 0;
}

void TEdicionDevolucion::LeerDevolucion() {
  TFilaCodigo q(ctx_, "DevolucionesRep", codigo_);
  TDatosDevolucion& d = datos_;
  d.cod_barras = Texto(q.Campo("COD_BARRAS"));
  d.fecha = calc::Fecha(q.Campo("FECHA_DEV"));
  d.articulo = Entero(q.Campo("COD_ARTICULO"));
  d.nombre_articulo = Texto(q.Campo("ARTICULO"));
  d.referencia = Texto(q.Campo("REFERENCIA"));
  d.tipo = Texto(q.Campo("TIPO"));
  d.medida = Texto(q.Campo("MEDIDA"));
  d.medida_neu = Texto(q.Campo("MEDIDA_NEU"));
  d.familia = Entero(q.Campo("GRUPO"));
  d.s_familia = Texto(q.Campo("S_GRUPO"));
  d.proveedor = Entero(q.Campo("PROVEEDOR"));
  d.s_proveedor = Texto(q.Campo("S_PROVEEDOR"));
  d.albaran = Texto(q.Campo("ALBARAN"));
  d.cantidad = LeerMoneda(q.Campo("CANTIDAD"));
  d.precio = LeerMoneda(q.Campo("PRECIO"));
  d.tipo_descuento = LeerMonedaCero(q.Campo("TIPO_DESCUENTO"));
  d.tipo_impuesto = LeerMonedaCero(q.Campo("TIPO_IMPUESTO"));
  const QString estado = Texto(q.Campo("ESTADO"));
  // A text that is neither state becomes -1, the value for which EstadoDevolucion works the state
  // out.
  d.estado = estado == kEstadoPendiente ? 0 : estado == kEstadoAbonado ? 1 : -1;
  d.fecha_abono = calc::Fecha(q.Campo("FECHA_ABONO"));
  d.doc_abono = Texto(q.Campo("DOC_ABONO"));
  d.notas = Texto(q.Campo("NOTAS"));
  // For a recorded return the limit is its own quantity, not what the warehouse holds now.
  existencias_ = d.cantidad.value_or(0);
}

bool TEdicionDevolucion::DesdeEntrada(int entrada) {
  calc::TConsulta q(ctx_, calc::TBase::Principal,
                    {"Select * Into Memory DbEntraRep from EntraRep", "Where Codigo = :c"});
  q.Param("c").SetAsInteger(entrada);
  q.Abrir();
  // An unknown entry returns before anything is assigned, so the form keeps its values.
  if (q.q().IsEmpty()) return false;
  // Remembered so that Continuar can propose the same entry again.
  entrada_ = entrada;
  TDatosDevolucion& d = datos_;
  d.familia = Entero(q.Campo("FAMILIA"));
  d.s_familia = Texto(q.Campo("S_FAMILIA"));
  d.articulo = Entero(q.Campo("COD_ARTICULO"));
  d.nombre_articulo = Texto(q.Campo("ARTICULO"));
  d.referencia = Texto(q.Campo("REFERENCIA"));
  d.tipo = Texto(q.Campo("TIPO"));
  const QString medida = Texto(q.Campo("MEDIDA"));
  // An entry without a measure keeps the one already in the form.
  if (!medida.isEmpty()) d.medida = medida;
  d.albaran = Texto(q.Campo("ALBARAN"));
  d.proveedor = Entero(q.Campo("PROVEEDOR"));
  d.s_proveedor = Texto(q.Campo("S_PROVEEDOR"));
  ProponerImportes(ctx_, d, LeerMonedaCero(q.Campo("PRECIO")), Entero(q.Campo("TIPO_IMPUESTO")),
                   Entero(q.Campo("TIPO_DESCUENTO")));
  // The limit is the article's present stock and not the entry's quantity: if 10 came in and 4 are
  // left, at most 4 can go back. Without an article or its stock row it is 0.
  const std::optional<TExistencias> stock = d.articulo > 0 ? LeerExistencias(ctx_, d.articulo) : std::nullopt;
  existencias_ = stock ? stock->cantidad : 0;
  return true;
}

bool TEdicionDevolucion::BuscarCodBarras(const QString& cod_barras) {
  TArticuloStock q(ctx_, cod_barras);
  if (!q.Hay()) return false;
  // The article no longer comes from an entry, so Continuar will start from an empty form.
  entrada_ = 0;
  TDatosDevolucion& d = datos_;
  d.cod_barras = cod_barras;
  d.articulo = Entero(q.Campo("CODIGO"));
  d.nombre_articulo = Texto(q.Campo("ARTICULO"));
  d.referencia = Texto(q.Campo("REFERENCIA"));
  d.familia = Entero(q.Campo("GRUPO"));
  d.s_familia = Texto(q.Campo("S_GRUPO"));
  d.tipo = Texto(q.Campo("TIPO"));
  d.proveedor = Entero(q.Campo("PROVEEDOR"));
  d.s_proveedor = Texto(q.Campo("S_PROVEEDOR"));
  const QString medida = Texto(q.Campo("MEDIDA"));
  const QString medida_neu = Texto(q.Campo("MEDIDA_NEU"));
  // MEDIDA comes first here and MEDIDA_NEU only fills in for it; with both empty the form's
  // measure stays.
  if (!medida.isEmpty()) {
    d.medida = medida;
  } else if (!medida_neu.isEmpty()) {
    d.medida = medida_neu;
  }
  ProponerImportes(ctx_, d, LeerMonedaCero(q.Campo("PRECIO")), Entero(q.Campo("TIPO_IMPUESTO")),
                   Entero(q.Campo("TIPO_DESCUENTO")));
  existencias_ = LeerMonedaCero(q.Campo("CANTIDAD"));
  return true;
}

// Returning the whole stock is allowed: with 5 held, 5 passes, while 6 warns and empties the
// quantity. An empty quantity passes here and is stopped by PuedeAceptar.
bool TEdicionDevolucion::SalirCantidad() {
  if (datos_.cantidad && *datos_.cantidad > existencias_) {
    AvisarExcede();
    datos_.cantidad.reset();
    return false;
  }
  return true;
}

std::optional<TLineMoney> TEdicionDevolucion::Importes() const {
  // Without a quantity or a positive price there is no money block, and Guardar then leaves those
  // fields unwritten.
  if (!datos_.cantidad || datos_.precio.value_or(0) <= 0) return std::nullopt;
  return LineMoney(*datos_.cantidad, *datos_.precio, datos_.tipo_descuento, datos_.tipo_impuesto);
}

QString TEdicionDevolucion::Titulo() const {
  return modo_ == TModoEdicion::Anadir ? QStringLiteral("Añadir Devolución de Repuestos")
                                       : QStringLiteral("Eliminar Devolución de Repuestos");
}

bool TEdicionDevolucion::FamiliasEnUso() const { return ctx_.Config().Familia_Repu; }

bool TEdicionDevolucion::PuedeAceptar() const {
  if (modo_ != TModoEdicion::Anadir) return true;
  return datos_.fecha.isValid() && !datos_.nombre_articulo.isEmpty() && datos_.cantidad.has_value();
}

void TEdicionDevolucion::Guardar() {
  // One copy serves all the attempts, so a repeated one writes the same values.
  const TDatosDevolucion d = datos_;
  const TCurrency cantidad = d.cantidad.value_or(0);
  const TCurrency precio = d.precio.value_or(0);
  int codigo = 0;
  bool ok = false;
  try {
    ok = ConReintento([&] {
    calc::TUnidadTrabajo uow(ctx_);
    {
      // The inner block closes this table before the stock is touched; only the new code outlives
      // it.
      calc::TTabla devo(ctx_, calc::TBase::Principal, "DevolucionesRep");
      devo->SetFiltered(false);
      devo->Append();
      engine::TDataSet& f = devo.t();
      Poner(f, "COD_BARRAS", d.cod_barras);
      PonerFecha(f, "FECHA_DEV", d.fecha);
      f.FieldByName("COD_ARTICULO").SetAsInteger(d.articulo);
      // The texts are cut to a set length for each field: a name of 45 characters is stored as its
      // first 40.
      Poner(f, "ARTICULO", d.nombre_articulo.left(40));
      Poner(f, "REFERENCIA", d.referencia.left(30));
      Poner(f, "TIPO", d.tipo.left(30));
      Poner(f, "MEDIDA", d.medida.left(20));
      Poner(f, "MEDIDA_NEU", d.medida_neu.left(20));
      f.FieldByName("GRUPO").SetAsInteger(d.familia);
      Poner(f, "S_GRUPO", d.s_familia.left(30));
      f.FieldByName("PROVEEDOR").SetAsInteger(d.proveedor);
      Poner(f, "S_PROVEEDOR", d.s_proveedor.left(40));
      Poner(f, "ALBARAN", d.albaran.left(12));
      PonerMoneda(f, "CANTIDAD", d.cantidad);
      PonerMoneda(f, "PRECIO", d.precio);
      if (d.tipo_descuento > 0) EscribirMoneda(f.FieldByName("TIPO_DESCUENTO"), d.tipo_descuento);
      if (d.tipo_impuesto > 0) EscribirMoneda(f.FieldByName("TIPO_IMPUESTO"), d.tipo_impuesto);
      if (const std::optional<TLineMoney> bloque = Importes()) EscribirBloque(f, *bloque);
      Poner(f, "ESTADO", EstadoDevolucion(d.estado, d.fecha_abono, d.doc_abono));
      PonerFecha(f, "FECHA_ABONO", d.fecha_abono);
      Poner(f, "DOC_ABONO", d.doc_abono.left(12));
      Poner(f, "NOTAS", d.notas);
      f.FieldByName("fPRUEBA").SetAsBoolean(calc::ValorDatosPrueba());
      devo->Post();
      codigo = Entero(devo.Campo("CODIGO"));
    }
    if (EntrePasos) EntrePasos();
    // A return with a typed name but no article code is recorded without moving any stock.
    if (d.articulo > 0) {
      // The stock as stored now, under the article's lock.
      warehouse::CambiarExistencias(ctx_, d.articulo, [&](const TExistencias& s) {
        // Throwing here skips Confirmar, which undoes the row posted above too. With 5 units when
        // the box was left, 3 now and 4 to return, nothing is saved and the limit becomes 3.
        if (cantidad > s.cantidad) throw EExcedeExistencias();
        return AnularEntrada(s, cantidad, precio);
      });
      calc::ComprobarStockMinimo(ctx_, d.articulo, true);
    }
    uow.Confirmar();
  });
  } catch (const EExcedeExistencias&) {
    // Rolled back: another workstation took units since the box was left.
    existencias_ = calc::CantidadEnAlmacen(ctx_, d.articulo);
    AvisarExcede();
    // Emptying the quantity makes PuedeAceptar refuse until a new one is entered; hecho_ is still
    // false, so Aceptar reports no save.
    datos_.cantidad.reset();
    return;
  }
  if (!ok) return;
  codigo_ = codigo;
  hecho_ = true;
}

void TEdicionDevolucion::Eliminar() {
  const bool ok = ConReintento([&] {
    calc::TUnidadTrabajo uow(ctx_);
    calc::TTabla devo(ctx_, calc::TBase::Principal, "DevolucionesRep");
    devo->SetFiltered(false);
    if (!devo->Locate("CODIGO", codigo_)) {
      throw std::runtime_error("DevolucionesRep " + std::to_string(codigo_) + " no longer exists");
    }
    // Article, quantity and price are taken from the row as stored now, so the stock gets back
    // what this return recorded.
    const int articulo = Entero(devo.Campo("COD_ARTICULO"));
    const TCurrency cantidad = LeerMonedaCero(devo.Campo("CANTIDAD"));
    const TCurrency precio = LeerMonedaCero(devo.Campo("PRECIO"));
    if (articulo > 0) {
      // The reverse of what Guardar did, made before the row goes and in the same unit of work, so
      // neither change can stand alone.
      EntrarStock(ctx_, articulo, cantidad, precio);
      calc::ComprobarStockMinimo(ctx_, articulo, true);
    }
    if (EntrePasos) EntrePasos();
    devo->Delete();
    uow.Confirmar();
  });
  hecho_ = ok;
}

bool TEdicionDevolucion::Aceptar() {
  hecho_ = false;
  if (modo_ == TModoEdicion::Anadir && !PuedeAceptar()) return false;
  if (!AceptarEditor(modo_, [this] { Eliminar(); }, [this] { Guardar(); })) return false;
  // Kept apart because Continuar resets codigo_ to 0 for the next return.
  if (hecho_) ultimo_ = codigo_;
  return hecho_;
}

bool TEdicionDevolucion::Continuar() {
  if (modo_ != TModoEdicion::Anadir || !Aceptar()) return false;
  const int entrada = entrada_;
  Nueva();
  // Loading the entry again after the save also reads the reduced stock: returning 3 of 10 leaves
  // a limit of 7 for the next return.
  if (entrada > 0) DesdeEntrada(entrada);
  return true;
}

}  // namespace warehouse
