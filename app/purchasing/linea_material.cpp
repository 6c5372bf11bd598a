/*
 * Edits one material line of a maintenance, damage, accident, wheel or issue document. The
 * constructor loads the stored row, or defaults from the parent, into datos_; the screen and
 * ElegirArticulo change that copy; Aceptar checks it, writes it to the table and records the
 * change in the shared document edit. original_, articulo_old_ and cantidad_old_ keep the state at
 * opening for comparison, stock arithmetic and the document's record. Differences between the line
 * tables sit in TMiembroMaterial, so the same code serves them all. AceptarDocumento finishes the
 * whole document afterwards.
 */
#include "app/purchasing/linea_material.h"

#include <map>
#include <set>
#include <stdexcept>

#include "app/calc/calc_datos.h"
#include "app/calc/campos_registro.h"
#include "app/calc/stock_repuestos.h"
#include "app/calc/tipos_importe.h"
#include "app/warehouse/existencias.h"
#include "common/mensajes.h"

namespace purchasing {
namespace {

using calc::Ansi;
using calc::Entero;
using calc::Texto;
using warehouse::EscribirMoneda;
using warehouse::LeerMoneda;
using warehouse::Moneda;

// Returns null for an empty name as well as for a column the table lacks. The readers below then
// give an empty text or 0, and the writers do nothing, which lets one Leer and one Escribir serve
// tables with different columns.
engine::TField* Campo(engine::TDataSet& fila, const std::string& nombre) {
  return nombre.empty() ? nullptr : fila.FindField(nombre);
}
const engine::TField* Campo(const engine::TDataSet& fila, const std::string& nombre) {
  return nombre.empty() ? nullptr : fila.FindField(nombre);
}
QString LeerTexto(const engine::TDataSet& fila, const std::string& nombre) {
  const engine::TField* c = Campo(fila, nombre);
  return c == nullptr ? QString() : Texto(*c);
}
int LeerEntero(const engine::TDataSet& fila, const std::string& nombre) {
  const engine::TField* c = Campo(fila, nombre);
  return c == nullptr ? 0 : Entero(*c);
}
void PonerTexto(engine::TDataSet& fila, const std::string& nombre, const QString& valor) {
  if (engine::TField* c = Campo(fila, nombre)) c->SetAsString(Ansi(valor));
}
void PonerEntero(engine::TDataSet& fila, const std::string& nombre, int valor) {
  if (engine::TField* c = Campo(fila, nombre)) c->SetAsInteger(valor);
}

}  // namespace

const std::vector<TMiembroMaterial>& MiembrosMaterial() {
  // Built once and kept until the program ends, so references returned by MiembroMaterial stay
  // valid and an editor can hold one.
  static const std::vector<TMiembroMaterial> miembros = {
      {"Mantto", "RepuMantto", "FECHA", "REPUESTOS", "S_GRUPO_REPU", "NOTAS", "La Cantidad debe mayor de 0", true},
      {"ManttoEqui", "RepuManttoEqui", "FECHA", "REPUESTOS", "S_GRUPO_REPU", "NOTAS", "La Cantidad debe mayor de 0",
       true},
      {"Dotacion", "Dotacion", "FECHA_ALTA", "S_HERRAMIENTA", "S_GRUPOREPU", "NOTAS", "La Cantidad debe mayor de 0",
       true},
      {"Accidentes", "RepuAccidentes", "FECHA", "ARTICULO", "S_GRUPO_REPU", "NOTAS",
       "La Cantidad debe ser mayor de 0", true},
      {"AveriasEqui", "RepuAveriasEqui", "FECHA", "REPUESTOS", "S_GRUPO_REPU", "NOTAS",
       "La Cantidad debe mayor de 0", true},
      {"Ruedas", "RepuRuedas", "FECHA", "ARTICULO", "S_GRUPO_REPU", "OBSERVACIONES", "La Cantidad debe mayor de 0",
       false},
      {"Averias", "RepuAverias", "FECHA", "REPUESTOS", "S_GRUPO_REPU", "NOTAS", "La Cantidad debe ser mayor de 0",
       true},
  };
  return miembros;
}

const TMiembroMaterial& MiembroMaterial(std::string_view tabla) {
  for (const TMiembroMaterial& m : MiembrosMaterial()) {
    // Matches the line table, such as "RepuMantto", with exact case, not the document's own table
    // "Mantto".
    if (m.tabla == tabla) return m;
  }
  throw std::out_of_range("no material member " + std::string(tabla));
}

TEdicionLineaMaterial::TEdicionLineaMaterial(const calc::CalcContext& ctx, calc::TEdicionDocumento& documento,
                                             const TMiembroMaterial& miembro, TModoEdicion modo, int linea,
                                             TDocumentoLinea padre)
    : ctx_(ctx),
      documento_(documento), miembro_(miembro), modo_(modo), linea_(linea), padre_(std::move(padre)) {
  // A new line has no code until Aceptar posts it. It starts as a warehouse line only if the
  // document type handles parts and the warehouse discount is enabled.
  if (modo_ == TModoEdicion::Anadir) {
    linea_ = 0;
    datos_.fecha = padre_.fecha;
    datos_.almacen = documento_.Tipo().Piezas() != nullptr && calc::DescontarAlmacenHabilitado(CtxDocumento());
    original_ = datos_;
    return;
  }
  calc::TConsulta q(CtxDocumento(), calc::TBase::Principal,
                    {"Select * Into Memory DbLinea from " + miembro_.tabla, "Where Codigo = :c"});
  q.Param("c").SetAsInteger(linea_);
  q.Abrir();
  // Refuses to open on a row that is gone, so the code after this can rely on a loaded line.
  if (q.q().IsEmpty()) throw std::runtime_error(miembro_.tabla + " " + std::to_string(linea_) + " not found");
  Leer(q.q());
  original_ = datos_;
  articulo_old_ = datos_.articulo;
  // A NULL quantity counts as 0 in the stock arithmetic, while datos_ still keeps it as empty.
  cantidad_old_ = datos_.cantidad.value_or(0);
  // The line as it was, for the document's Cancel (also when this editor
  // is then cancelled).
  if (modo_ == TModoEdicion::Editar) {
    documento_.AnotarLinea(Tabla(), linea_, calc::TAccionLinea::Modificar, miembro_.modificado_diario, articulo_old_,
                           warehouse::Real(cantidad_old_));
  }
}

const calc::CalcContext& TEdicionLineaMaterial::CtxDocumento() const { return ctx_; }

const calc::TTablaLineas& TEdicionLineaMaterial::Tabla() const {
  for (const calc::TTablaLineas& t : documento_.Tipo().lineas) {
    // The member must belong to the document being edited; otherwise no table matches and the call
    // throws.
    if (t.detalle == miembro_.tabla) return t;
  }
  throw std::out_of_range("no line table " + miembro_.tabla);
}

void TEdicionLineaMaterial::Leer(const engine::TDataSet& f) {
  TDatosLinea& d = datos_;
  const engine::TField* alma = f.FindField("DESCONT_ALMA");
  // A missing or NULL flag means the line did not come from the warehouse.
  d.almacen = alma != nullptr && !alma->IsNull() && alma->AsBoolean();
  d.articulo = LeerEntero(f, documento_.Tipo().campo_articulo);
  d.nombre = LeerTexto(f, miembro_.campo_nombre);
  // Rows without a name in the member's own column fall back to the article name.
  if (d.nombre.isEmpty()) d.nombre = LeerTexto(f, "S_ARTICULO");
  d.referencia = LeerTexto(f, "REFERENCIA");
  d.tipo = LeerTexto(f, "TIPO");
  // The presence of the column decides, not its content: an empty S_MEDIDA_NEU is not replaced by
  // MEDIDA. Escribir makes the same test, so the size returns to the column it was read from.
  d.medida = f.FindField("S_MEDIDA_NEU") != nullptr ? LeerTexto(f, "S_MEDIDA_NEU") : LeerTexto(f, "MEDIDA");
  if (f.FindField("MEDIDA_NEU") != nullptr) d.medida_neu = LeerEntero(f, "MEDIDA_NEU");
  d.cod_barras = LeerTexto(f, "COD_BARRAS");
  d.notas = LeerTexto(f, miembro_.campo_notas);
  d.familia = LeerEntero(f, "GRUPO_REPU");
  d.s_familia = LeerTexto(f, miembro_.campo_familia);
  d.proveedor = LeerEntero(f, "PROVEEDOR");
  d.s_proveedor = LeerTexto(f, "S_PROVEEDOR");
  // Quantity and price stay optional, so an empty amount can be written back as NULL and not as 0.
  d.cantidad = LeerMoneda(f.FieldByName("CANTIDAD"));
  d.precio = LeerMoneda(f.FieldByName("PRECIO"));
  d.tipo_descuento = LeerEntero(f, "TIPO_DESCUENTO");
  d.tipo_impuesto = LeerEntero(f, "TIPO_IMPUESTO");
  d.fecha = calc::Fecha(f.FieldByName(miembro_.campo_fecha));
}

// Copies the article's data into the line, replacing name, price, supplier and rate codes typed
// before. Quantity, date, notes and the warehouse flag are kept. An unknown code returns false and
// changes nothing.
bool TEdicionLineaMaterial::ElegirArticulo(int codigo) {
  calc::TConsulta q(CtxDocumento(), calc::TBase::Principal,
                    {"Select * Into Memory BdArticulo from StockRep", "Where Codigo = :c"});
  q.Param("c").SetAsInteger(codigo);
  q.Abrir();
  if (q.q().IsEmpty()) return false;
  TDatosLinea& d = datos_;
  const engine::TDataSet& a = q.q();
  d.articulo = codigo;
  d.nombre = Texto(a.FieldByName("ARTICULO"));
  d.referencia = Texto(a.FieldByName("REFERENCIA"));
  d.tipo = Texto(a.FieldByName("TIPO"));
  const QString medida = Texto(a.FieldByName("MEDIDA"));
  // The plain size text comes first, with MEDIDA_NEU as the substitute when it is empty.
  d.medida = medida.isEmpty() ? Texto(a.FieldByName("MEDIDA_NEU")) : medida;
  // A tyre article brings its size (code and text).
  if (const engine::TField* talla = a.FindField("I_MEDIDA_NEU"); talla != nullptr && Entero(*talla) > 0) {
    d.medida_neu = Entero(*talla);
    d.medida = Texto(a.FieldByName("MEDIDA_NEU"));
  }
  d.familia = Entero(a.FieldByName("GRUPO"));
  d.s_familia = Texto(a.FieldByName("S_GRUPO"));
  d.proveedor = Entero(a.FieldByName("PROVEEDOR"));
  d.s_proveedor = Texto(a.FieldByName("S_PROVEEDOR"));
  d.precio = LeerMoneda(a.FieldByName("PRECIO"));
  d.tipo_descuento = Entero(a.FieldByName("TIPO_DESCUENTO"));
  d.tipo_impuesto = Entero(a.FieldByName("TIPO_IMPUESTO"));
  d.cod_barras = Texto(a.FieldByName("COD_BARRAS"));
  return true;
}

warehouse::TLineMoney TEdicionLineaMaterial::Importes() const {
  const TCurrency q = datos_.cantidad.value_or(0), p = datos_.precio.value_or(0);
  // Empty amounts count as 0. Only when both are 0 or less is the block left at its defaults; a
  // price of 12 with quantity 0 still goes through the calculation.
  if (q <= 0 && p <= 0) return {};
  // The line stores codes for discount and tax, not percentages, so the block is worked out from
  // the codes.
  return warehouse::BloqueDeCodigos(CtxDocumento(), q, p, datos_.tipo_descuento, datos_.tipo_impuesto);
}

QString TituloImpuestoCaja(const TMiembroMaterial& miembro) {
  return miembro.tabla == "RepuMantto" ? "% Imp:" : "% Apli:";
}

TCajaStock TEdicionLineaMaterial::CajaStock() const {
  TCajaStock caja;
  // The box stays hidden for a typed line, for one with no article picked, and for an article no
  // longer in stock records.
  if (!datos_.almacen || datos_.articulo <= 0) return caja;
  calc::TConsulta q(CtxDocumento(), calc::TBase::Principal,
                    {"Select * Into Memory BdArticulo from StockRep", "Where Codigo = :c"});
  q.Param("c").SetAsInteger(datos_.articulo);
  q.Abrir();
  if (q.q().IsEmpty()) return caja;
  const engine::TDataSet& a = q.q();
  caja.visible = true;
  caja.precio = warehouse::LeerMonedaCero(a.FieldByName("PRECIO"));
  if (modo_ == TModoEdicion::Anadir) {
    // A new line shows what the document's staged lines leave of the article, with a negative
    // result shown as 0. The other modes show the quantity stored for the article.
    const double disponible = documento_.StockDisponibleArticulo(datos_.articulo);
    caja.stock = disponible > 0 ? Moneda(disponible) : 0;
  } else {
    caja.stock = warehouse::LeerMonedaCero(a.FieldByName("CANTIDAD"));
  }
  caja.impuesto = calc::PorcentajeImpuesto(CtxDocumento(), Entero(a.FieldByName("TIPO_IMPUESTO")));
  caja.descuento = calc::PorcentajeDescuento(CtxDocumento(), Entero(a.FieldByName("TIPO_DESCUENTO")));
  return caja;
}

// An empty result means accepted. Deletions and typed lines pass unchecked, so a line that takes
// nothing from the warehouse may have quantity 0.
QString TEdicionLineaMaterial::Comprobar() const {
  if (modo_ == TModoEdicion::Eliminar || !datos_.almacen) return {};
  const TCurrency q = datos_.cantidad.value_or(0);
  if (q <= 0) return miembro_.mensaje_cero;
  // What the document's staged lines leave of the article, this line as
  // stored counted in; the line as typed replaces it.
  TCurrency disponible = Moneda(documento_.StockDisponibleArticulo(datos_.articulo));
  // With 2 available and 3 already on the line, up to 5 is accepted and 6 is refused. The old
  // quantity is added back only if the line already drew this same article from the warehouse;
  // otherwise those 3 belong to another article or never left the stock.
  if (modo_ == TModoEdicion::Editar && original_.almacen && articulo_old_ == datos_.articulo) {
    disponible += cantidad_old_;
  }
  if (q > disponible) return "La Cantidad es mayor que las existencias";
  return {};
}

bool TEdicionLineaMaterial::PuedeAceptar() const {
  switch (modo_) {
    case TModoEdicion::Anadir:
      // A quantity of 0 is enough at this point; Comprobar refuses it later for a warehouse line.
      return datos_.fecha.isValid() && !datos_.nombre.isEmpty() && datos_.cantidad.has_value();
    case TModoEdicion::Editar:
      // Compares the whole line with its state at opening, so undoing a change by hand makes it
      // unacceptable again.
      return !(datos_ == original_);
    case TModoEdicion::Eliminar:
      return true;
  }
  return false;
}

void TEdicionLineaMaterial::Escribir(engine::TDataSet& f) const {
  const TDatosLinea& d = datos_;
  // The parent's keys are written on edits too, not just on new lines. Text values go through Ansi
  // like the other texts; the rest are stored as they come.
  for (const auto& [campo, valor] : padre_.claves) {
    engine::TField& c = f.FieldByName(campo);
    if (valor.GetKind() == engine::TValue::Kind::String) {
      c.SetAsString(Ansi(QString::fromStdString(valor.String())));
    } else {
      c.SetValue(valor);
    }
  }
  calc::PonerFecha(f.FieldByName(miembro_.campo_fecha), d.fecha);
  // A typed line must not point at a stock article, so its article code is written as 0, and so is
  // its family further down, even if datos_ still holds an earlier pick.
  PonerEntero(f, documento_.Tipo().campo_articulo, d.almacen ? d.articulo : 0);
  PonerTexto(f, miembro_.campo_nombre, d.nombre);
  // The maintenance lists show ARTI_REPU, the issues S_ARTICULO: both carry
  // the name, whether picked or typed.
  PonerTexto(f, "ARTI_REPU", d.nombre);
  PonerTexto(f, "S_ARTICULO", d.almacen ? d.nombre : QString());
  PonerTexto(f, "REFERENCIA", d.referencia);
  PonerTexto(f, "TIPO", d.tipo);
  if (f.FindField("S_MEDIDA_NEU") != nullptr) {
    PonerTexto(f, "S_MEDIDA_NEU", d.medida);
    if (f.FindField("MEDIDA_NEU") != nullptr) PonerEntero(f, "MEDIDA_NEU", d.medida_neu);
  } else {
    PonerTexto(f, "MEDIDA", d.medida);
  }
  PonerTexto(f, "COD_BARRAS", d.cod_barras);
  PonerTexto(f, miembro_.campo_notas, d.notas);
  PonerEntero(f, "GRUPO_REPU", d.almacen ? d.familia : 0);
  PonerTexto(f, miembro_.campo_familia, d.almacen ? d.s_familia : QString());
  PonerEntero(f, "PROVEEDOR", d.proveedor);
  PonerTexto(f, "S_PROVEEDOR", d.s_proveedor);
  if (d.cantidad) {
    EscribirMoneda(f.FieldByName("CANTIDAD"), *d.cantidad);
  } else {
    // Empties the field, so that Leer later finds no quantity and not 0.
    f.FieldByName("CANTIDAD").Clear();
  }
  if (d.precio) {
    EscribirMoneda(f.FieldByName("PRECIO"), *d.precio);
  } else {
    f.FieldByName("PRECIO").Clear();
  }
  PonerEntero(f, "TIPO_DESCUENTO", d.tipo_descuento);
  PonerEntero(f, "TIPO_IMPUESTO", d.tipo_impuesto);
  // Recalculated while writing, so the stored amounts match the quantity, price and codes of this
  // same row.
  warehouse::EscribirBloque(f, Importes());
  f.FieldByName("DESCONT_ALMA").SetAsBoolean(d.almacen);
  f.FieldByName("fPRUEBA").SetAsBoolean(calc::ValorDatosPrueba());
  if (modo_ == TModoEdicion::Anadir) {
    PonerTexto(f, "ACCION", "A");
  } else {
    PonerTexto(f, "ACCION", "M");
    if (engine::TField* c = f.FindField("MODIFICADO")) c->SetAsBoolean(true);
    // Old article and quantity are those at opening, stored only in tables that have the columns.
    PonerEntero(f, "COD_ARTICULO_OLD", articulo_old_);
    if (engine::TField* c = f.FindField("CANTIDAD_OLD")) EscribirMoneda(*c, cantidad_old_);
  }
}

// Returns false, with nothing written, when the user declines the deletion or Comprobar refuses
// the line. Otherwise the write and the document's record are made together inside GuardarEditor.
bool TEdicionLineaMaterial::Aceptar() {
  if (modo_ == TModoEdicion::Eliminar) {
    if (!warehouse::ConfirmarEliminar()) return false;
  } else if (const QString refusal = Comprobar(); !refusal.isEmpty()) {
    common::MostrarMensaje("Atención", refusal, common::TipoMensaje::Error);
    return false;
  }
  warehouse::GuardarEditor(modo_, [this] {
    calc::TTabla tabla(CtxDocumento(), calc::TBase::Principal, miembro_.tabla);
    // A filter could hide the row from Locate and make an existing line look deleted.
    tabla->SetFiltered(false);
    // The row was read when the editor opened and may have gone since; throwing here comes before
    // any change to the table.
    if (modo_ != TModoEdicion::Anadir && !tabla->Locate("CODIGO", linea_)) {
      throw std::runtime_error(miembro_.tabla + " " + std::to_string(linea_) + " no longer exists");
    }
    switch (modo_) {
      case TModoEdicion::Anadir:
        tabla->Append();
        Escribir(tabla.t());
        tabla->Post();
        // Read from the posted row, because the document's record needs the new line's code.
        linea_ = Entero(tabla.Campo("CODIGO"));
        documento_.AnotarLinea(Tabla(), linea_, calc::TAccionLinea::Anadir);
        break;
      case TModoEdicion::Editar:
        tabla->Edit();
        // No record is made here: the constructor already recorded the line as it was.
        Escribir(tabla.t());
        tabla->Post();
        break;
      case TModoEdicion::Eliminar:
        // Recorded before the row goes, with the article and quantity it held when opened.
        documento_.AnotarLinea(Tabla(), linea_, calc::TAccionLinea::Eliminar, false, articulo_old_,
                               warehouse::Real(cantidad_old_));
        tabla->Delete();
        break;
    }
  });
  // The accepted values become the new baseline, so PuedeAceptar no longer sees a change in edit
  // mode.
  original_ = datos_;
  return true;
}

}  // namespace purchasing

namespace purchasing {

// Ends the edit in which the line editors recorded their changes. A Comprobar that passed earlier
// settles nothing here, since the stock can change between accepting a line and accepting the
// document.
calc::TTablasEscritas AceptarDocumento(const calc::CalcContext&, calc::TEdicionDocumento& documento) {
  // The document's own Accept repeats the stock check under the articles'
  // locks.
  return documento.Aceptar();
}

}  // namespace purchasing
