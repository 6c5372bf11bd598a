/*
 * Adds, edits and deletes the receptions of a parts order line, and carries each change through to
 * everything that depends on it. One save touches the reception row, the line's received total,
 * the article's stock, its EntraRep row, the minimum stock check and the order's state, all in one
 * unit of work. The order of steps matters: the entry row needs the reception's CODIGO, and the
 * state is worked out from line totals already posted. Continuar chains saves, moving the same
 * editor on to the next line with units outstanding.
 */
#include "app/purchasing/recepcion_rep.h"

#include <algorithm>
#include <stdexcept>

#include "app/calc/calc_datos.h"
#include "app/calc/stock_repuestos.h"
#include "app/purchasing/pedido_rep.h"
#include "app/warehouse/campos_fila.h"
#include "app/warehouse/existencias.h"
#include "app/warehouse/fila_codigo.h"
#include "app/warehouse/reintento.h"
#include "common/mensajes.h"

namespace purchasing {
namespace {

using calc::Entero;
using calc::Texto;
using warehouse::LeerMoneda;
using warehouse::LeerMonedaCero;
using warehouse::Poner;
using warehouse::PonerFecha;
using warehouse::PonerMoneda;

void MensajeCantidadErronea() { common::MostrarMensaje("Atención", "Cantidad erronea", common::TipoMensaje::Error); }

// The reception as stored: what the line and the article hold of it.
struct TGuardada {
  // Taken from the stored SUMAR_STOCK; it decides whether there is an earlier entry to take back.
  bool en_stock = false;
  TCurrency cantidad = 0, precio = 0;
  int tipo_descuento = 0, tipo_impuesto = 0;
};

// The entry row of a reception added to stock (its CODIGO in COD_RECEREP):
// the article's data, the order's supplier, the reception's figures.
void EscribirEntrada(const calc::CalcContext& ctx, const TPedidoRep& pedido, const engine::TDataSet& rece,
                     int articulo) {
  calc::TConsulta art(ctx, calc::TBase::Principal,
                      {"Select * Into Memory DbStock From StockRep", "Where Codigo = :CodRep"});
  art.Param("CodRep").SetAsInteger(articulo);
  engine::TEngineQuery& a = art.Abrir();
  // The reception must already be posted, because its CODIGO is the link written to the entry row.
  const int recepcion = Entero(rece.FieldByName("CODIGO"));
  calc::TTabla entra(ctx, calc::TBase::Principal, "EntraRep");
  entra->SetFiltered(false);
  // Looking the row up by its reception keeps a single entry per reception: saving again rewrites
  // it instead of adding a second one.
  if (entra->Locate("COD_RECEREP", recepcion)) {
    entra->Edit();
  } else {
    entra->Append();
  }
  engine::TDataSet& e = entra.t();
  for (const char* campo : {"REFERENCIA", "ARTICULO", "MEDIDA", "TIPO", "S_MARCA_ARTI", "S_MODELO_ARTI"}) {
    e.FieldByName(campo).Assign(a.FieldByName(campo));
  }
  e.FieldByName("COD_ARTICULO").SetAsInteger(articulo);
  // The article's GRUPO fields fill the entry's FAMILIA fields; the names differ between the two
  // tables.
  e.FieldByName("FAMILIA").SetAsInteger(Entero(a.FieldByName("GRUPO")));
  e.FieldByName("S_FAMILIA").Assign(a.FieldByName("S_GRUPO"));
  e.FieldByName("MARCA_ARTI").SetAsInteger(Entero(a.FieldByName("MARCA_ARTI")));
  e.FieldByName("MODELO_ARTI").SetAsInteger(Entero(a.FieldByName("MODELO_ARTI")));
  e.FieldByName("PROVEEDOR").SetAsInteger(pedido.proveedor);
  Poner(e, "S_PROVEEDOR", pedido.s_proveedor);
  // The amounts are copied as the reception stored them, not calculated again, so both rows show
  // the same figures.
  for (const char* campo : {"FECHA", "PRECIO", "IMPORTE", "TIPO_IMPUESTO", "IMPUESTOS", "TIPO_DESCUENTO", "DESCUENTO",
                            "BASE_IMPONIBLE", "TOTAL", "ALBARAN"}) {
    e.FieldByName(campo).Assign(rece.FieldByName(campo));
  }
  warehouse::EscribirMoneda(e.FieldByName("CANTIDAD"), LeerMonedaCero(rece.FieldByName("CANTIDAD_REC")));
  e.FieldByName("COD_RECEREP").SetAsInteger(recepcion);
  e.FieldByName("NUM_PEDIDO").SetAsInteger(pedido.num_pedido);
  e.FieldByName("fPRUEBA").SetAsBoolean(calc::ValorDatosPrueba());
  entra->Post();
}

void BorrarEntrada(const calc::CalcContext& ctx, int recepcion) {
  calc::TConsulta q(ctx, calc::TBase::Principal, {"Delete from EntraRep", "Where Cod_ReceRep = :CodRece"});
  q.Param("CodRece").SetAsInteger(recepcion);
  q.Ejecutar();
}

}  // namespace

TEdicionRecepcion::TEdicionRecepcion(const calc::CalcContext& ctx, TModoEdicion modo, int linea,
                                     int recepcion)
    : TEdicionFicha(ctx, modo, recepcion), linea_(linea) {
  if (modo_ == TModoEdicion::Anadir) {
    Nueva();
  } else {
    Leer();
  }
}

// Prepares an empty reception for linea_, both on opening and when Continuar moves on. Date,
// delivery note and receiver carry over from the previous values, as one delivery often covers
// several lines; price, discount and tax types come from the order line, and the quantity is left
// for the user.
void TEdicionRecepcion::Nueva() {
  warehouse::TFilaCodigo q(ctx_, "Repuestos", linea_);
  // Continuar arrives here with the code of the reception just saved, which does not belong to the
  // new one.
  codigo_ = 0;
  TDatosRecepcion d;
  d.fecha = datos_.fecha;
  d.albaran = datos_.albaran;
  d.recibido_por = datos_.recibido_por;
  d.s_recibido_por = datos_.s_recibido_por;
  d.precio = LeerMoneda(q.Campo("PRECIO"));
  d.tipo_descuento = Entero(q.Campo("TIPO_DESCUENTO"));
  d.tipo_impuesto = Entero(q.Campo("TIPO_IMPUESTO"));
  datos_ = d;
  original_ = datos_;
}

// linea_ is not read from the row, so the constructor must be given the reception's own line:
// Guardar and Eliminar correct the received total of that line.
void TEdicionRecepcion::Leer() {
  warehouse::TFilaCodigo q(ctx_, "RecepRep", codigo_);
  TDatosRecepcion& d = datos_;
  d.fecha = calc::Fecha(q.Campo("FECHA"));
  d.albaran = Texto(q.Campo("ALBARAN"));
  // A receiver gone from the personnel list is kept as stored.
  d.recibido_por = Entero(q.Campo("RECIBIDO_POR"));
  d.s_recibido_por = Texto(q.Campo("S_RECIBIDO_POR"));
  d.cantidad = LeerMoneda(q.Campo("CANTIDAD_REC"));
  d.precio = LeerMoneda(q.Campo("PRECIO"));
  d.tipo_descuento = Entero(q.Campo("TIPO_DESCUENTO"));
  d.tipo_impuesto = Entero(q.Campo("TIPO_IMPUESTO"));
  d.notas = Texto(q.Campo("OBSERVACIONES"));
  d.sumar_stock = q.Campo("SUMAR_STOCK").AsBoolean();
  original_ = datos_;
}

void TEdicionRecepcion::ElegirReceptor(int codigo, const QString& nombre) {
  datos_.recibido_por = codigo;
  // A code of zero or less clears the name too, so no name stays without its receiver; longer
  // names are cut to 40 characters.
  datos_.s_recibido_por = codigo > 0 ? nombre.left(40) : QString();
}

// Read from the table at each call, so it follows changes made while the window is open; a line
// that no longer exists gives zero.
TCurrency TEdicionRecepcion::CantidadPedida() const {
  calc::TConsulta q(ctx_, calc::TBase::Principal, {"Select Cantidad Into Memory BdL from Repuestos", "Where Codigo = :c"});
  q.Param("c").SetAsInteger(linea_);
  q.Abrir();
  return q.q().IsEmpty() ? 0 : LeerMonedaCero(q.Campo("Cantidad"));
}

TCurrency TEdicionRecepcion::CantidadRecibida() const {
  calc::TConsulta q(ctx_, calc::TBase::Principal,
                    {"Select Cantidad_Rec Into Memory BdL from Repuestos", "Where Codigo = :c"});
  q.Param("c").SetAsInteger(linea_);
  q.Abrir();
  return q.q().IsEmpty() ? 0 : LeerMonedaCero(q.Campo("Cantidad_Rec"));
}

// An empty quantity or price counts as zero. Guardar stores the result of this same method, so
// amounts shown from it match those saved.
TLineMoney TEdicionRecepcion::Importes() const {
  return calc::BloqueDeCodigos(ctx_, datos_.cantidad.value_or(0), datos_.precio.value_or(0), datos_.tipo_descuento,
                               datos_.tipo_impuesto);
}

QString TEdicionRecepcion::Titulo() const {
  return QString::fromUtf8(warehouse::TituloModo(modo_, "Añadir Recepción de Respuestos", "Editar Recepción de Respuestos", "Eliminar Recepción de Respuestos"));
}

bool TEdicionRecepcion::PuedeAceptar() const {
  return warehouse::PuedeAceptarModo(modo_, datos_.fecha.isValid(), HayCambios());
}

void TEdicionRecepcion::Guardar() {
  bool refusada = false, sin_articulo = false;
  int codigo = codigo_;
  const bool ok = warehouse::ConReintento([&] {
    // Both flags are cleared per attempt, since the article may exist in one attempt and not in
    // the next.
    refusada = sin_articulo = false;
    calc::TUnidadTrabajo uow(ctx_);
    calc::TTabla lin(ctx_, calc::TBase::Principal, "Repuestos");
    lin->SetFiltered(false);
    if (!lin->Locate("CODIGO", linea_)) throw std::runtime_error("Repuestos " + std::to_string(linea_) + " not found");
    const std::optional<TPedidoRep> pedido = LeerPedidoRep(ctx_, Entero(lin.Campo("COD_PEDIDO")));
    if (!pedido) throw std::runtime_error("PedidoRep of line " + std::to_string(linea_) + " not found");
    const int articulo = Entero(lin.Campo("COD_ARTICULO"));
    calc::TTabla rece(ctx_, calc::TBase::Principal, "RecepRep");
    rece->SetFiltered(false);
    // Holds the stored values before Edit overwrites them; it stays empty when adding, and that is
    // how the rest of the method tells the two cases apart.
    std::optional<TGuardada> antes;
    if (modo_ == TModoEdicion::Editar) {
      if (!rece->Locate("CODIGO", codigo_)) {
        throw std::runtime_error("RecepRep " + std::to_string(codigo_) + " no longer exists");
      }
      antes = TGuardada{rece.Campo("SUMAR_STOCK").AsBoolean(), LeerMonedaCero(rece.Campo("CANTIDAD_REC")),
                        LeerMonedaCero(rece.Campo("PRECIO")), Entero(rece.Campo("TIPO_DESCUENTO")),
                        Entero(rece.Campo("TIPO_IMPUESTO"))};
    }
    const TCurrency q = datos_.cantidad.value_or(0), p = datos_.precio.value_or(0);
    // The line's total without this reception's old quantity, plus the new one. With 10 ordered, 8
    // received and 3 of those from this reception, a new quantity of 5 gives 10 and passes, while
    // 6 gives 11 and is refused.
    const TCurrency recibido = LeerMonedaCero(lin.Campo("CANTIDAD_REC")) - (antes ? antes->cantidad : 0) + q;
    if (q < 0 || recibido > LeerMonedaCero(lin.Campo("CANTIDAD"))) {
      refusada = true;
      return;
    }
    const bool hay_articulo = articulo > 0 && calc::LeerExistencias(ctx_, articulo).has_value();
    // Asking for stock without an existing article does not stop the save: the reception is stored
    // with SUMAR_STOCK off and the user is told at the end.
    const bool en_stock = datos_.sumar_stock && hay_articulo;
    sin_articulo = datos_.sumar_stock && !hay_articulo;

    if (antes) {
      rece->Edit();
    } else {
      rece->Append();
    }
    engine::TDataSet& r = rece.t();
    r.FieldByName("NUM_PEDIDO").SetAsInteger(pedido->num_pedido);
    r.FieldByName("COD_PEDIDO").SetAsInteger(pedido->codigo);
    PonerFecha(r, "FECHA_PEDIDO", pedido->fecha);
    // The article's description is copied from the line at each save, so the reception follows the
    // line's current data.
    for (const char* campo : {"REFERENCIA", "ARTICULO", "TIPO", "MEDIDA", "S_FAMILIA", "PROVEEDOR"}) {
      r.FieldByName(campo).Assign(lin.Campo(campo));
    }
    r.FieldByName("COD_ARTICULO").SetAsInteger(articulo);
    r.FieldByName("FAMILIA").SetAsInteger(Entero(lin.Campo("FAMILIA")));
    Poner(r, "PEDIDO_POR", pedido->s_operario);
    PonerFecha(r, "FECHA", datos_.fecha);
    Poner(r, "ALBARAN", datos_.albaran.left(12));
    r.FieldByName("RECIBIDO_POR").SetAsInteger(datos_.recibido_por);
    Poner(r, "S_RECIBIDO_POR", datos_.s_recibido_por);
    PonerMoneda(r, "CANTIDAD_REC", datos_.cantidad);
    PonerMoneda(r, "PRECIO", datos_.precio);
    r.FieldByName("TIPO_DESCUENTO").SetAsInteger(datos_.tipo_descuento);
    r.FieldByName("TIPO_IMPUESTO").SetAsInteger(datos_.tipo_impuesto);
    warehouse::EscribirBloque(r, Importes());
    r.FieldByName("SUMAR_STOCK").SetAsBoolean(en_stock);
    Poner(r, "OBSERVACIONES", datos_.notas);
    r.FieldByName("fPRUEBA").SetAsBoolean(calc::ValorDatosPrueba());
    rece->Post();
    // Read back after Post, as a new row has no code before it; the entry row is linked by it.
    codigo = Entero(rece.Campo("CODIGO"));
    if (EntrePasos) EntrePasos();

    lin->Edit();
    warehouse::EscribirMoneda(lin.Campo("CANTIDAD_REC"), recibido);
    lin.Campo("fPRUEBA").SetAsBoolean(calc::ValorDatosPrueba());
    lin->Post();

    // The stock: the reception as stored taken back, the edited one entered,
    // only when what the stock holds of it changed.
    const bool antes_en_stock = antes && antes->en_stock;
    // True for a new reception; for an edited one, only when the stock flag, quantity or price
    // differ. Changing just the notes or the delivery note leaves the stock alone. The test for an
    // empty antes must come first, since the later ones read through it.
    const bool mueve = !antes || antes_en_stock != en_stock || antes->cantidad != q || antes->precio != p;
    if (mueve && hay_articulo && (antes_en_stock || en_stock)) {
      // Taking back and entering happen in a single change of the stock. If 3 units at 10 become 5
      // at 12, the 3 are removed at their old price before the 5 are entered; with the flag now
      // off, only the removal is done.
      warehouse::CambiarExistencias(ctx_, articulo, [&](const calc::TExistencias& s) {
        calc::TExistencias r2 = antes_en_stock ? warehouse::AnularEntrada(s, antes->cantidad, antes->precio) : s;
        return en_stock ? warehouse::EntrarStock(r2, q, p) : r2;
      });
    }
    // The entry row is rewritten even when no stock moved, because it also carries the date,
    // delivery note, discount and tax, which may have changed alone.
    if (en_stock) {
      EscribirEntrada(ctx_, *pedido, rece.t(), articulo);
    } else if (antes_en_stock) {
      BorrarEntrada(ctx_, codigo);
    }
    if (hay_articulo) calc::ComprobarStockMinimo(ctx_, articulo, true);
    // Has to follow the line's Post, since it adds up the received totals of the order's lines.
    ActualizarEstadoPedido(ctx_, pedido->codigo);
    uow.Confirmar();
  });
  // Checked before ok, because a refusal returns normally from the action and does not show in its
  // result.
  if (refusada) {
    MensajeCantidadErronea();
    return;
  }
  // When the save was given up, the code and the original values stay as they were and the user's
  // input is kept.
  if (!ok) return;
  codigo_ = codigo;
  hecho_ = true;
  original_ = datos_;
  if (sin_articulo) {
    // The row was stored without stock, so the editor's value is brought into line with it, and
    // original_ with both.
    datos_.sumar_stock = false;
    original_ = datos_;
    common::MostrarMensaje("Atención", " No encuentro el Artículo", common::TipoMensaje::Atencion);
  }
}

// Lowers the line's received total first, while the reception can still be read, and then lets
// DeshacerRecepcion remove the row, its stock and its entry.
void TEdicionRecepcion::Eliminar() {
  hecho_ = warehouse::ConReintento([&] {
    calc::TUnidadTrabajo uow(ctx_);
    calc::TTabla lin(ctx_, calc::TBase::Principal, "Repuestos");
    lin->SetFiltered(false);
    if (!lin->Locate("CODIGO", linea_)) throw std::runtime_error("Repuestos " + std::to_string(linea_) + " not found");
    calc::TConsulta q(ctx_, calc::TBase::Principal,
                      {"Select Cantidad_Rec Into Memory BdRece from RecepRep", "Where Codigo = :c"});
    q.Param("c").SetAsInteger(codigo_);
    q.Abrir();
    // Someone else may have deleted the reception meanwhile. DeshacerRecepcion would pass over
    // that silently, and the line's total would have been lowered twice.
    if (q.q().IsEmpty()) throw std::runtime_error("RecepRep " + std::to_string(codigo_) + " no longer exists");
    lin->Edit();
    warehouse::EscribirMoneda(lin.Campo("CANTIDAD_REC"),
                              LeerMonedaCero(lin.Campo("CANTIDAD_REC")) - LeerMonedaCero(q.Campo("Cantidad_Rec")));
    lin->Post();
    if (EntrePasos) EntrePasos();
    DeshacerRecepcion(ctx_, codigo_);
    // Comes last, when the line's new total is posted; the line is still the current row, so its
    // order code can be read from it.
    ActualizarEstadoPedido(ctx_, Entero(lin.Campo("COD_PEDIDO")));
    uow.Confirmar();
  });
}

bool TEdicionRecepcion::Aceptar() {
  hecho_ = false;
  if (!warehouse::AceptarEditor(modo_, [this] { Eliminar(); }, [this] { Guardar(); })) return false;
  return hecho_;
}

bool TEdicionRecepcion::Continuar(const std::vector<int>& lineas) {
  if (modo_ != TModoEdicion::Anadir || !Aceptar()) return false;
  auto it = std::find(lineas.begin(), lineas.end(), linea_);
  // If the current line is not in the list, the search is already at its end and the chain
  // finishes.
  if (it != lineas.end()) ++it;
  for (; it != lineas.end(); ++it) {
    calc::TConsulta q(ctx_, calc::TBase::Principal,
                      {"Select Cantidad, Cantidad_Rec Into Memory BdL from Repuestos", "Where Codigo = :c"});
    q.Param("c").SetAsInteger(*it);
    q.Abrir();
    // Quantities are read at this moment, so lines completed or deleted since the list was made
    // are skipped.
    if (!q.q().IsEmpty() && RestoLinea(q.q()) > 0) {
      linea_ = *it;
      Nueva();
      return true;
    }
  }
  terminado_ = true;
  return true;
}

}  // namespace purchasing
