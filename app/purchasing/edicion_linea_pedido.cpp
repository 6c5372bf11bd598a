/*
 * Edits one article line (Repuestos) of a parts order. Nueva or Leer fills datos_, an article
 * picked by code or bar code passes through TomarArticulo, and Aceptar ends in Guardar or
 * Eliminar. The same article may appear once per order, which is checked when it is picked and
 * again when saving. An article with receptions can't be exchanged for another, and deleting the
 * line undoes its receptions first. Continuar saves and starts the next line with the same object.
 */
#include "app/purchasing/edicion_linea_pedido.h"

#include <stdexcept>

#include "app/calc/calc_datos.h"
#include "app/calc/campos_registro.h"
#include "app/calc/stock_repuestos.h"
#include "app/purchasing/pedido_rep.h"
#include "app/warehouse/campos_fila.h"
#include "app/warehouse/fila_codigo.h"
#include "app/warehouse/reintento.h"
#include "common/mensajes.h"

namespace purchasing {
namespace {

using calc::Entero;
using calc::Texto;
using warehouse::LeerMoneda;
using warehouse::Poner;
using warehouse::PonerMoneda;

// For callers that can't go on without the order: a missing one becomes an exception, which inside
// a save or deletion leaves the block before anything is confirmed.
TPedidoRep PedidoDeLinea(const calc::CalcContext& ctx, int codigo) {
  const std::optional<TPedidoRep> p = LeerPedidoRep(ctx, codigo);
  if (!p) throw std::runtime_error("PedidoRep " + std::to_string(codigo) + " not found");
  return *p;
}

// The supplier's default discount code (0: none or no supplier).
int DescuentoProveedor(const calc::CalcContext& ctx, int proveedor) {
  if (proveedor <= 0) return 0;
  calc::TConsulta q(ctx, calc::TBase::Principal,
                    {"Select Descuento Into Memory BdProv from Proveedores", "Where Codigo = :c"});
  q.Param("c").SetAsInteger(proveedor);
  q.Abrir();
  return q.q().IsEmpty() ? 0 : Entero(q.Campo("Descuento"));
}

}  // namespace

// `pedido` is the Codigo of the order's row in PedidoRep, not the order number (num_pedido) that
// the lines are searched by.
TEdicionLineaPedido::TEdicionLineaPedido(const calc::CalcContext& ctx, TModoEdicion modo, int pedido,
                                         int linea)
    : TEdicionFicha(ctx, modo, linea), pedido_(pedido) {
  if (modo_ == TModoEdicion::Anadir) {
    Nueva();
  } else {
    Leer();
  }
}

// Prepares an empty line, both at the start and after each Continuar. Date and default discount
// come from the order and its supplier, read again each time.
void TEdicionLineaPedido::Nueva() {
  const TPedidoRep p = PedidoDeLinea(ctx_, pedido_);
  // After a save codigo_ holds the line just stored. Were it kept, ArticuloEnOtraLinea would leave
  // that line out of its search and the same article could be added twice in a row.
  codigo_ = 0;
  TDatosLineaPedido d;
  d.fecha = p.fecha;
  // Kept across Continuar: the family chosen.
  d.familia = datos_.familia;
  d.s_familia = datos_.s_familia;
  d.tipo_descuento = DescuentoProveedor(ctx_, p.proveedor);
  // The configured tax code is proposed only while taxes are switched on in the configuration.
  if (ctx_.Config().F_Impuestos) d.tipo_impuesto = ctx_.Config().Impuestos;
  datos_ = d;
  original_ = datos_;
}

void TEdicionLineaPedido::Leer() {
  warehouse::TFilaCodigo q(ctx_, "Repuestos", codigo_);
  TDatosLineaPedido& d = datos_;
  d.cod_barras = Texto(q.Campo("COD_BARRAS"));
  d.fecha = calc::Fecha(q.Campo("FECHA"));
  d.familia = Entero(q.Campo("FAMILIA"));
  d.s_familia = Texto(q.Campo("S_FAMILIA"));
  // In this table COD_ARTICULO is the article's code and ARTICULO its name, kept in the line as a
  // copy.
  d.articulo = Entero(q.Campo("COD_ARTICULO"));
  d.nombre_articulo = Texto(q.Campo("ARTICULO"));
  d.referencia = Texto(q.Campo("REFERENCIA"));
  d.tipo = Texto(q.Campo("TIPO"));
  d.medida = Texto(q.Campo("MEDIDA"));
  d.cantidad = LeerMoneda(q.Campo("CANTIDAD"));
  d.precio = LeerMoneda(q.Campo("PRECIO"));
  d.tipo_descuento = Entero(q.Campo("TIPO_DESCUENTO"));
  d.tipo_impuesto = Entero(q.Campo("TIPO_IMPUESTO"));
  d.notas = Texto(q.Campo("OBSERVACIONES"));
  original_ = datos_;
}

bool TEdicionLineaPedido::ArticuloEnOtraLinea(int articulo) const {
  const TPedidoRep p = PedidoDeLinea(ctx_, pedido_);
  calc::TConsulta q(ctx_, calc::TBase::Principal,
                    {"Select Codigo Into Memory BdRepu from Repuestos",
                     "Where Pedido = :NumPed and Cod_Articulo = :CodArti and Codigo <> :CodLinea"});
  q.Param("NumPed").SetAsInteger(p.num_pedido);
  q.Param("CodArti").SetAsInteger(articulo);
  q.Param("CodLinea").SetAsInteger(codigo_);
  q.Abrir();
  return !q.q().IsEmpty();
}

// Asks about original_.articulo, the article the line was stored with, since datos_ may already
// hold another choice. A new line has no receptions.
bool TEdicionLineaPedido::TieneRecepciones() const {
  if (codigo_ <= 0 || original_.articulo <= 0) return false;
  return !RecepcionesLinea(ctx_, PedidoDeLinea(ctx_, pedido_).num_pedido, original_.articulo).empty();
}

// Takes over the article of the given stock row. All the checks come before the first change to
// datos_, so a refusal leaves the line as it was. Choosing the stored article again is allowed
// even with receptions, and refreshes the copied texts.
bool TEdicionLineaPedido::TomarArticulo(const engine::TDataSet& a) {
  const int articulo = Entero(a.FieldByName("CODIGO"));
  if (modo_ == TModoEdicion::Eliminar) return false;
  if (articulo != original_.articulo && TieneRecepciones()) return false;
  if (ArticuloEnOtraLinea(articulo)) {
    common::MostrarMensaje("Atención", "El Artículo ya exixte", common::TipoMensaje::Atencion);
    return false;
  }
  TDatosLineaPedido& d = datos_;
  d.articulo = articulo;
  d.nombre_articulo = Texto(a.FieldByName("ARTICULO")).left(40);
  d.referencia = Texto(a.FieldByName("REFERENCIA"));
  d.tipo = Texto(a.FieldByName("TIPO"));
  d.medida = Texto(a.FieldByName("MEDIDA"));
  d.familia = Entero(a.FieldByName("GRUPO"));
  d.s_familia = Texto(a.FieldByName("S_GRUPO")).left(30);
  const std::optional<TCurrency> precio = LeerMoneda(a.FieldByName("PRECIO"));
  // An article without a price above 0 leaves the price already in the box.
  if (precio && *precio > 0) d.precio = precio;
  // The boxes keep the rates they show; an empty box takes the article's.
  if (d.tipo_descuento == 0) d.tipo_descuento = Entero(a.FieldByName("TIPO_DESCUENTO"));
  if (d.tipo_impuesto == 0) d.tipo_impuesto = Entero(a.FieldByName("TIPO_IMPUESTO"));
  return true;
}

// The row is read through `a`, which has to stay alive until TomarArticulo has copied its fields.
bool TEdicionLineaPedido::ElegirArticulo(int codigo) {
  warehouse::TArticuloStock a(ctx_, codigo);
  return a.Hay() && TomarArticulo(a.q());
}

bool TEdicionLineaPedido::BuscarCodBarras(const QString& cod_barras) {
  warehouse::TArticuloStock q(ctx_, cod_barras);
  if (!q.Hay() || !TomarArticulo(q.q())) return false;
  // Stored only once the article has been accepted, so a code that was not found or was refused
  // doesn't replace the earlier one.
  datos_.cod_barras = cod_barras;
  return true;
}

// Changes the family alone and leaves the article in place, so the two may stop matching;
// AvisarArticuloAusente checks for that.
void TEdicionLineaPedido::ElegirFamilia(int codigo, const QString& nombre) {
  datos_.familia = codigo;
  datos_.s_familia = codigo > 0 ? nombre.left(30) : QString();
}

// Unset quantity or price counts as 0. Guardar writes this same block, so the stored amounts
// follow the current boxes.
TLineMoney TEdicionLineaPedido::Importes() const {
  return calc::BloqueDeCodigos(ctx_, datos_.cantidad.value_or(0), datos_.precio.value_or(0), datos_.tipo_descuento,
                               datos_.tipo_impuesto);
}

// True means the warning was shown. It applies when editing, with families in use and one chosen,
// and looks for a stock article having both the line's code and that family.
bool TEdicionLineaPedido::AvisarArticuloAusente() const {
  if (modo_ != TModoEdicion::Editar || !FamiliasEnUso() || datos_.familia <= 0) return false;
  calc::TConsulta q(ctx_, calc::TBase::Principal,
                    {"Select Codigo Into Memory DbArtiFam from StockRep", "Where Codigo = :a and Grupo = :f"});
  q.Param("a").SetAsInteger(datos_.articulo);
  q.Param("f").SetAsInteger(datos_.familia);
  q.Abrir();
  if (!q.q().IsEmpty()) return false;
  common::MostrarMensaje("Atención", "El Artículo no existe", common::TipoMensaje::Atencion);
  return true;
}

// Unlike AvisarArticuloAusente it searches by name, whatever the family, so it also notices an
// article renamed in stock since the line was saved.
bool TEdicionLineaPedido::AvisarArticuloNoEsiste() const {
  if (modo_ != TModoEdicion::Editar || datos_.nombre_articulo.isEmpty()) return false;
  calc::TConsulta q(ctx_, calc::TBase::Principal,
                    {"Select Codigo Into Memory DbArtiNombre from StockRep", "Where Articulo = :a"});
  q.Param("a").SetAsString(calc::Ansi(datos_.nombre_articulo));
  q.Abrir();
  if (!q.q().IsEmpty()) return false;
  common::MostrarMensaje("Atención", "El Artículo no esiste", common::TipoMensaje::Atencion);
  return true;
}

QString TEdicionLineaPedido::Titulo() const {
  return QString::fromUtf8(warehouse::TituloModo(modo_, "Añadir Repuesto", "Editar Repuesto", "Eliminar Repuesto"));
}

bool TEdicionLineaPedido::FamiliasEnUso() const { return ctx_.Config().Familia_Repu; }

bool TEdicionLineaPedido::PuedeAceptar() const {
  // A name alone isn't enough: the line needs the code of an article as well.
  return warehouse::PuedeAceptarModo(modo_, datos_.articulo > 0 && !datos_.nombre_articulo.isEmpty(), HayCambios());
}

// Saves a new or edited line in one unit of work. A repeated article is noted in a flag and
// reported after the block, so the message box doesn't wait for the user with the transaction
// open.
void TEdicionLineaPedido::Guardar() {
  bool repetido = false;
  int codigo = codigo_;
  hecho_ = warehouse::ConReintento([&] {
    // Reset on each attempt, or a duplicate seen in an earlier one would spoil a later success.
    repetido = false;
    calc::TUnidadTrabajo uow(ctx_);
    const TPedidoRep p = PedidoDeLinea(ctx_, pedido_);
    // Checked again inside the transaction: another workstation may have
    // added the article meanwhile.
    if (datos_.articulo > 0 && ArticuloEnOtraLinea(datos_.articulo)) {
      repetido = true;
      return;
    }
    calc::TTabla lin(ctx_, calc::TBase::Principal, "Repuestos");
    lin->SetFiltered(false);
    if (modo_ == TModoEdicion::Anadir) {
      lin->Append();
    } else {
      if (!lin->Locate("CODIGO", codigo_)) {
        throw std::runtime_error("Repuestos " + std::to_string(codigo_) + " no longer exists");
      }
      lin->Edit();
    }
    engine::TDataSet& l = lin.t();
    const TDatosLineaPedido& d = datos_;
    Poner(l, "COD_BARRAS", d.cod_barras.left(60));
    calc::PonerFecha(l.FieldByName("FECHA"), d.fecha);
    l.FieldByName("FAMILIA").SetAsInteger(d.familia);
    Poner(l, "S_FAMILIA", d.s_familia);
    l.FieldByName("COD_ARTICULO").SetAsInteger(d.articulo);
    Poner(l, "ARTICULO", d.nombre_articulo);
    Poner(l, "REFERENCIA", d.referencia.toUpper().left(20));
    Poner(l, "TIPO", d.tipo.left(30));
    Poner(l, "MEDIDA", d.medida.left(20));
    PonerMoneda(l, "CANTIDAD", d.cantidad);
    PonerMoneda(l, "PRECIO", d.precio);
    l.FieldByName("TIPO_DESCUENTO").SetAsInteger(d.tipo_descuento);
    l.FieldByName("TIPO_IMPUESTO").SetAsInteger(d.tipo_impuesto);
    // Calculated from datos_ at this point, so the amounts match the quantity, price and codes
    // written just above.
    warehouse::EscribirBloque(l, Importes());
    // Supplier and order data are copied from the order as read in this unit of work, not from
    // when the editor was opened.
    l.FieldByName("COD_PROVEEDOR").SetAsInteger(p.proveedor);
    Poner(l, "PROVEEDOR", p.s_proveedor);
    // Both keys are stored: PEDIDO is the order number, COD_PEDIDO the code of the order's row.
    l.FieldByName("PEDIDO").SetAsInteger(p.num_pedido);
    l.FieldByName("COD_PEDIDO").SetAsInteger(p.codigo);
    Poner(l, "OBSERVACIONES", d.notas);
    l.FieldByName("fPRUEBA").SetAsBoolean(calc::ValorDatosPrueba());
    lin->Post();
    codigo = Entero(lin.Campo("CODIGO"));
    uow.Confirmar();
  });
  if (repetido) {
    // The block ended without an exception but stored nothing, so its result is overruled and
    // Aceptar returns false.
    hecho_ = false;
    common::MostrarMensaje("Atención", "El Artículo ya exixte", common::TipoMensaje::Atencion);
    return;
  }
  if (hecho_) {
    codigo_ = codigo;
    original_ = datos_;
  }
}

// Undoes the line's receptions and deletes it in one unit of work, confirmed at the end, so that
// both steps go together.
void TEdicionLineaPedido::Eliminar() {
  hecho_ = warehouse::ConReintento([&] {
    calc::TUnidadTrabajo uow(ctx_);
    const TPedidoRep p = PedidoDeLinea(ctx_, pedido_);
    calc::TTabla lin(ctx_, calc::TBase::Principal, "Repuestos");
    lin->SetFiltered(false);
    if (!lin->Locate("CODIGO", codigo_)) {
      throw std::runtime_error("Repuestos " + std::to_string(codigo_) + " no longer exists");
    }
    // Uses the article of the stored row, not the one in datos_. This has to come before the
    // deletion, while that row can still be read.
    for (int recepcion : RecepcionesLinea(ctx_, p.num_pedido, Entero(lin.Campo("COD_ARTICULO")))) {
      DeshacerRecepcion(ctx_, recepcion);
    }
    // Optional hook, run when set: the receptions are undone by then, but the line still exists
    // and nothing is confirmed.
    if (EntrePasos) EntrePasos();
    lin->Delete();
    uow.Confirmar();
  });
}

bool TEdicionLineaPedido::Aceptar() {
  hecho_ = false;
  if (!warehouse::AceptarEditor(modo_, [this] { Eliminar(); }, [this] { Guardar(); })) return false;
  return hecho_;
}

// Only for adding. If the save fails or is refused, Nueva isn't reached and the typed data stay
// for another try.
bool TEdicionLineaPedido::Continuar() {
  if (modo_ != TModoEdicion::Anadir || !Aceptar()) return false;
  Nueva();
  return true;
}

}  // namespace purchasing
