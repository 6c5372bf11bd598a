/*
 * Holds one goods-in row in memory and, on Aceptar, writes it to EntraRep and carries its quantity
 * and price into the article's stock. The constructor starts a blank entry or reads the stored
 * one; the picking methods change only the values in memory. Aceptar goes through AceptarEditor to
 * Guardar or Eliminar, each of which does its work in one unit of work inside ConReintento and
 * reports success through hecho_. Stock is moved with figures read from the EntraRep row itself,
 * so a later undo that reads the row takes back what was entered.
 */
#include "app/warehouse/edicion_entrada.h"

#include <stdexcept>

#include "app/calc/calc_datos.h"
#include "app/calc/campos_registro.h"
#include "app/calc/edicion_documento.h"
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

// Fills an empty text field of the article from the entry.
void SiVacio(engine::TDataSet& articulo, const char* campo, const QString& valor) {
  // Text the article already has is kept: an article with MEDIDA "10" stays so when the entry says
  // "12".
  if (Texto(articulo.FieldByName(campo)).isEmpty()) Poner(articulo, campo, valor);
}

}  // namespace

TEdicionEntrada::TEdicionEntrada(const calc::CalcContext& ctx, TModoEdicion modo, int codigo)
    : TEdicionFicha(ctx, modo, codigo) {
  if (modo_ == TModoEdicion::Anadir) {
    Nueva();
  } else {
    LeerEntrada();
  }
}

// The family is left out of the reset so that the next entry keeps it. Date and family go into the
// originals as well, so a fresh entry counts as unchanged and Cancelar closes it without asking.
void TEdicionEntrada::Nueva() {
  codigo_ = 0;
  datos_ = {};
  datos_.fecha = ctx_.Hoy();
  i_medida_neu_ = 0;
  original_ = datos_;
  familia_original_ = familia_;
  s_familia_original_ = s_familia_;
}

// The family box starts with the row's own family, so saving without touching it writes the same
// family back. i_medida_neu_ stays 0 here until an article is picked.
void TEdicionEntrada::LeerEntrada() {
  TFilaCodigo q(ctx_, "EntraRep", codigo_);
  TDatosEntrada& d = datos_;
  d.cod_barras = Texto(q.Campo("COD_BARRAS"));
  d.fecha = calc::Fecha(q.Campo("FECHA"));
  d.articulo = Entero(q.Campo("COD_ARTICULO"));
  d.nombre_articulo = Texto(q.Campo("ARTICULO"));
  d.referencia = Texto(q.Campo("REFERENCIA"));
  d.marca = Texto(q.Campo("S_MARCA_ARTI"));
  d.modelo = Texto(q.Campo("S_MODELO_ARTI"));
  d.tipo = Texto(q.Campo("TIPO"));
  d.medida = Texto(q.Campo("MEDIDA"));
  d.familia_articulo = Entero(q.Campo("FAMILIA"));
  d.s_familia_articulo = Texto(q.Campo("S_FAMILIA"));
  d.proveedor = Entero(q.Campo("PROVEEDOR"));
  d.s_proveedor = Texto(q.Campo("S_PROVEEDOR"));
  d.albaran = Texto(q.Campo("ALBARAN"));
  d.cantidad = LeerMoneda(q.Campo("CANTIDAD"));
  d.precio = LeerMoneda(q.Campo("PRECIO"));
  d.tipo_descuento = Entero(q.Campo("TIPO_DESCUENTO"));
  d.tipo_impuesto = Entero(q.Campo("TIPO_IMPUESTO"));
  d.notas = Texto(q.Campo("NOTAS"));
  // Kept outside datos_ because it is not editable; Aceptar uses it to refuse an entry that a
  // reception wrote.
  recepcion_ = Entero(q.Campo("COD_RECEREP"));
  familia_ = d.familia_articulo;
  s_familia_ = d.s_familia_articulo;
  original_ = datos_;
  familia_original_ = familia_;
  s_familia_original_ = s_familia_;
}

// A code of 0 or below empties the name whatever was passed, which is what QuitarFamilia relies
// on. Longer names are cut to 30 characters.
void TEdicionEntrada::ElegirFamilia(int codigo, const QString& nombre) {
  familia_ = codigo;
  s_familia_ = codigo > 0 ? nombre.left(30) : QString();
}

// Replaces the article's identity and supplier but leaves the entry's date, quantity, delivery
// note and notes alone. The measure, price and rate codes are replaced only when the article has a
// value for them, so a price already typed survives an article priced 0.
void TEdicionEntrada::CargarArticulo(const engine::TDataSet& fila) {
  TDatosEntrada& d = datos_;
  d.articulo = Entero(fila.FieldByName("CODIGO"));
  d.nombre_articulo = Texto(fila.FieldByName("ARTICULO")).left(40);
  d.referencia = Texto(fila.FieldByName("REFERENCIA"));
  d.marca = Texto(fila.FieldByName("S_MARCA_ARTI"));
  d.modelo = Texto(fila.FieldByName("S_MODELO_ARTI"));
  d.tipo = Texto(fila.FieldByName("TIPO"));
  d.familia_articulo = Entero(fila.FieldByName("GRUPO"));
  d.s_familia_articulo = Texto(fila.FieldByName("S_GRUPO"));
  const QString medida = Texto(fila.FieldByName("MEDIDA"));
  const QString medida_neu = Texto(fila.FieldByName("MEDIDA_NEU"));
  // MEDIDA wins when both measures are filled; with both empty the entry keeps the measure it has.
  if (!medida.isEmpty()) {
    d.medida = medida;
  } else if (!medida_neu.isEmpty()) {
    d.medida = medida_neu;
  }
  d.proveedor = Entero(fila.FieldByName("PROVEEDOR"));
  d.s_proveedor = Texto(fila.FieldByName("S_PROVEEDOR")).left(40);
  const TCurrency precio = LeerMonedaCero(fila.FieldByName("PRECIO"));
  if (precio > 0) d.precio = precio;
  const int impuesto = Entero(fila.FieldByName("TIPO_IMPUESTO"));
  if (impuesto > 0) d.tipo_impuesto = impuesto;
  const int descuento = Entero(fila.FieldByName("TIPO_DESCUENTO"));
  if (descuento > 0) d.tipo_descuento = descuento;
  // Not part of datos_, so it does not count as a change; Guardar passes it on to CompletarDesde.
  i_medida_neu_ = Entero(fila.FieldByName("I_MEDIDA_NEU"));
}

// The lookup comes before any value is touched, so a miss leaves the entry as it was. Unlike
// BuscarCodBarras, this leaves the barcode and the dialog's family alone.
bool TEdicionEntrada::ElegirArticulo(int codigo) {
  TArticuloStock a(ctx_, codigo);
  if (!a.Hay()) return false;
  CargarArticulo(a.q());
  return true;
}

bool TEdicionEntrada::BuscarCodBarras(const QString& cod_barras) {
  TArticuloStock q(ctx_, cod_barras);
  if (!q.Hay()) return false;
  CargarArticulo(q.q());
  // CargarArticulo does not copy the barcode, so the one searched for is stored here.
  datos_.cod_barras = cod_barras;
  if (ctx_.Config().Familia_Repu && datos_.familia_articulo > 0) {
    calc::TConsulta familia(ctx_, calc::TBase::Principal,
                            {"Select Codigo, Grupo Into Memory BdFamilia from GruposRepu", "Where Codigo = :c"});
    familia.Param("c").SetAsInteger(datos_.familia_articulo);
    familia.Abrir();
    // The name comes from GruposRepu and not from the article's own copy; a family missing there
    // leaves the dialog's family unchanged.
    if (!familia.q().IsEmpty()) ElegirFamilia(datos_.familia_articulo, Texto(familia.Campo("Grupo")));
  }
  return true;
}

// Quantity and price become empty rather than 0, so a new entry cannot be accepted again until a
// quantity is given.
void TEdicionEntrada::QuitarArticulo() {
  TDatosEntrada& d = datos_;
  d.articulo = 0;
  i_medida_neu_ = 0;
  d.nombre_articulo.clear();
  d.referencia.clear();
  d.marca.clear();
  d.modelo.clear();
  d.tipo.clear();
  d.medida.clear();
  d.proveedor = 0;
  d.s_proveedor.clear();
  d.cantidad.reset();
  d.precio.reset();
  d.tipo_descuento = 0;
  d.tipo_impuesto = 0;
}

void TEdicionEntrada::ElegirProveedor(int codigo, const QString& nombre) {
  datos_.proveedor = codigo;
  datos_.s_proveedor = codigo > 0 ? nombre.left(40) : QString();
}

std::optional<TExistencias> TEdicionEntrada::ExistenciasArticulo() const {
  if (datos_.articulo <= 0) return std::nullopt;
  return LeerExistencias(ctx_, datos_.articulo);
}

TLineMoney TEdicionEntrada::Importes() const {
  const TCurrency q = datos_.cantidad.value_or(0), p = datos_.precio.value_or(0);
  // An empty box counts as 0, so either value missing gives the default amounts, and these are
  // what EscribirEntrada stores.
  if (q <= 0 || p <= 0) return {};
  return BloqueDeCodigos(ctx_, q, p, datos_.tipo_descuento, datos_.tipo_impuesto);
}

// The family lives outside datos_ and has to be compared separately; otherwise an edit that
// changes only the family would not count as a change.
bool TEdicionEntrada::HayCambios() const {
  return !(datos_ == original_) || familia_ != familia_original_ || s_familia_ != s_familia_original_;
}

QString TEdicionEntrada::Titulo() const {
  return QString::fromUtf8(TituloModo(modo_, "Añadir Entrada de Repuestos", "Editar Entrada de Repuestos",
                                      "Eliminar Entrada de Repuestos"));
}

bool TEdicionEntrada::FamiliasEnUso() const { return ctx_.Config().Familia_Repu; }

bool TEdicionEntrada::PuedeAceptar() const {
  return PuedeAceptarModo(modo_, datos_.fecha.isValid() && datos_.cantidad.has_value(), HayCambios());
}

// Fills the row's fields only: the caller must have called Append or Edit before and must Post
// after. COD_RECEREP is not written here.
void TEdicionEntrada::EscribirEntrada(engine::TDataSet& fila) const {
  const TDatosEntrada& d = datos_;
  Poner(fila, "COD_BARRAS", d.cod_barras);
  calc::PonerFecha(fila.FieldByName("FECHA"), d.fecha);
  fila.FieldByName("COD_ARTICULO").SetAsInteger(d.articulo);
  Poner(fila, "ARTICULO", d.nombre_articulo);
  Poner(fila, "REFERENCIA", d.referencia);
  Poner(fila, "S_MARCA_ARTI", d.marca);
  Poner(fila, "S_MODELO_ARTI", d.modelo);
  Poner(fila, "TIPO", d.tipo);
  Poner(fila, "MEDIDA", d.medida);
  // One flag decides both code and name, so they stay a pair. Dialog family 7 with article family
  // 3 stores 7; dialog family 0 stores 3.
  const bool con_familia = familia_ > 0;
  fila.FieldByName("FAMILIA").SetAsInteger(con_familia ? familia_ : d.familia_articulo);
  Poner(fila, "S_FAMILIA", con_familia ? s_familia_ : d.s_familia_articulo);
  fila.FieldByName("PROVEEDOR").SetAsInteger(d.proveedor);
  Poner(fila, "S_PROVEEDOR", d.s_proveedor);
  Poner(fila, "ALBARAN", d.albaran);
  PonerMoneda(fila, "CANTIDAD", d.cantidad);
  PonerMoneda(fila, "PRECIO", d.precio);
  fila.FieldByName("TIPO_DESCUENTO").SetAsInteger(d.tipo_descuento);
  fila.FieldByName("TIPO_IMPUESTO").SetAsInteger(d.tipo_impuesto);
  Poner(fila, "NOTAS", d.notas);
  EscribirBloque(fila, Importes());
  fila.FieldByName("fPRUEBA").SetAsBoolean(calc::ValorDatosPrueba());
}

namespace {

// The entry as stored: what its article holds of it.
struct TEntradaGuardada {
  int articulo = 0;
  TCurrency cantidad = 0, precio = 0;
};

// Guardar calls this twice on the same row: before the fields are overwritten, for what must be
// undone, and after Post, for what must be entered.
TEntradaGuardada LeerGuardada(const engine::TDataSet& fila) {
  return {Entero(fila.FieldByName("COD_ARTICULO")), LeerMonedaCero(fila.FieldByName("CANTIDAD")),
          LeerMonedaCero(fila.FieldByName("PRECIO"))};
}

// The article's descriptive data from the posted entry.
TCompletarArticulo CompletarDesde(const engine::TDataSet& entrada, int i_medida_neu) {
  struct TCopia {
    QString cod_barras, articulo, referencia, marca, modelo, medida, tipo, s_familia, albaran, s_proveedor;
    int familia, proveedor, tipo_descuento, tipo_impuesto;
  };
  const auto t = [&](const char* c) { return Texto(entrada.FieldByName(c)); };
  const auto n = [&](const char* c) { return Entero(entrada.FieldByName(c)); };
  // The values are matched to TCopia by position, so this order must follow the declaration; two
  // swapped texts would still compile.
  const TCopia e{t("COD_BARRAS"), t("ARTICULO"), t("REFERENCIA"), t("S_MARCA_ARTI"), t("S_MODELO_ARTI"),
                 t("MEDIDA"),     t("TIPO"),     t("S_FAMILIA"),  t("ALBARAN"),      t("S_PROVEEDOR"),
                 n("FAMILIA"),    n("PROVEEDOR"), n("TIPO_DESCUENTO"), n("TIPO_IMPUESTO")};
  // Captures a copy, not the row, because it runs later, when the article is being changed. Fields
  // set through SiVacio respect what the article has; the family, FACTURA and the rate codes
  // follow the latest saved entry, and a rate code of 0 is written too.
  return [e, i_medida_neu](engine::TDataSet& a) {
    SiVacio(a, "COD_BARRAS", e.cod_barras);
    SiVacio(a, "ARTICULO", e.articulo);
    SiVacio(a, "REFERENCIA", e.referencia);
    SiVacio(a, "S_MARCA_ARTI", e.marca);
    SiVacio(a, "S_MODELO_ARTI", e.modelo);
    SiVacio(a, "MEDIDA", e.medida);
    a.FieldByName("GRUPO").SetAsInteger(e.familia);
    Poner(a, "S_GRUPO", e.s_familia);
    Poner(a, "FACTURA", e.albaran);
    // Holds only when an article with such a code was picked in this dialog. MEDIDA_NEU is then
    // overwritten, while MEDIDA above is only filled when empty.
    if (i_medida_neu > 0) {
      a.FieldByName("I_MEDIDA_NEU").SetAsInteger(i_medida_neu);
      Poner(a, "MEDIDA_NEU", e.medida);
    }
    SiVacio(a, "TIPO", e.tipo);
    a.FieldByName("TIPO_DESCUENTO").SetAsInteger(e.tipo_descuento);
    a.FieldByName("TIPO_IMPUESTO").SetAsInteger(e.tipo_impuesto);
    if (Entero(a.FieldByName("PROVEEDOR")) == 0) a.FieldByName("PROVEEDOR").SetAsInteger(e.proveedor);
    SiVacio(a, "S_PROVEEDOR", e.s_proveedor);
  };
}

}  // namespace

// Works out what the article must lose and gain by comparing the row before and after the change.
// Members are updated only once the unit of work is confirmed, so giving up on a lock leaves the
// editor ready for another Aceptar.
void TEdicionEntrada::Guardar() {
  bool sin_articulo = false;
  int codigo = codigo_;
  const bool ok = ConReintento([&] {
    // The lambda can run more than once; a result left by a rolled-back try must not reach the
    // message below.
    sin_articulo = false;
    calc::TUnidadTrabajo uow(ctx_);
    calc::TTabla entra(ctx_, calc::TBase::Principal, "EntraRep");
    // An active filter could hide the row from Locate.
    entra->SetFiltered(false);
    std::optional<TEntradaGuardada> antes;
    if (modo_ == TModoEdicion::Anadir) {
      entra->Append();
    } else {
      if (!entra->Locate("CODIGO", codigo_)) {
        throw std::runtime_error("EntraRep " + std::to_string(codigo_) + " no longer exists");
      }
      entra->Edit();
      // Must come before EscribirEntrada, which overwrites the old quantity and price that the
      // undo needs.
      antes = LeerGuardada(entra.t());
    }
    EscribirEntrada(entra.t());
    entra->Post();
    // Read after Post and held in a local, so codigo_ does not take the code of a row that was
    // rolled back.
    codigo = Entero(entra.Campo("CODIGO"));
    const TEntradaGuardada ahora = LeerGuardada(entra.t());
    if (EntrePasos) EntrePasos();
    const TCompletarArticulo completar = CompletarDesde(entra.t(), i_medida_neu_);
    // Same article: undo and new entry are one change of its stock. With 30 in stock, an entry
    // corrected from 10 to 12 goes 30, 20, 32, and only the result is stored.
    if (antes && antes->articulo > 0 && antes->articulo == ahora.articulo) {
      warehouse::CambiarExistencias(
          ctx_, ahora.articulo,
          [&](const TExistencias& s) {
            return EntrarStock(AnularEntrada(s, antes->cantidad, antes->precio), ahora.cantidad, ahora.precio);
          },
          completar);
    } else {
      // The entry is new or its article changed. The former article needs its own minimum-stock
      // check here, because the one further down covers only the present article.
      if (antes && antes->articulo > 0) {
        AnularEntrada(ctx_, antes->articulo, antes->cantidad, antes->precio);
        calc::ComprobarStockMinimo(ctx_, antes->articulo, true);
      }
      if (ahora.articulo > 0) {
        // A missing article does not stop the save: the entry row is still confirmed and the user
        // is told afterwards.
        sin_articulo = !EntrarStock(ctx_, ahora.articulo, ahora.cantidad, ahora.precio, completar);
      }
    }
    if (ahora.articulo > 0) calc::ComprobarStockMinimo(ctx_, ahora.articulo, true);
    uow.Confirmar();
  });
  if (!ok) return;
  codigo_ = codigo;
  hecho_ = true;
  // Shown once the unit of work is over, so nothing stays locked while the message waits.
  if (sin_articulo) common::MostrarMensaje("Atención", "No encuentro el Artículo", common::TipoMensaje::Atencion);
}

void TEdicionEntrada::Eliminar() {
  const bool ok = ConReintento([&] {
    calc::TUnidadTrabajo uow(ctx_);
    calc::TTabla entra(ctx_, calc::TBase::Principal, "EntraRep");
    entra->SetFiltered(false);
    if (!entra->Locate("CODIGO", codigo_)) {
      throw std::runtime_error("EntraRep " + std::to_string(codigo_) + " no longer exists");
    }
    // The delete locks the row and refuses one changed since it was read.
    const TEntradaGuardada antes = LeerGuardada(entra.t());
    // The stored values had to be read first, since after Delete the cursor no longer stands on
    // this row. They come from the row and not from datos_, which the dialog may have altered.
    entra->Delete();
    if (EntrePasos) EntrePasos();
    if (antes.articulo > 0) {
      AnularEntrada(ctx_, antes.articulo, antes.cantidad, antes.precio);
      calc::ComprobarStockMinimo(ctx_, antes.articulo, true);
    }
    uow.Confirmar();
  });
  hecho_ = ok;
}

// hecho_ is cleared first so that an earlier success cannot be reported again when this call is
// refused or given up.
bool TEdicionEntrada::Aceptar() {
  hecho_ = false;
  if (modo_ != TModoEdicion::Anadir && recepcion_ > 0) {
    common::MostrarMensaje("Atención", "La entrada pertenece a la recepción de un pedido", common::TipoMensaje::Atencion);
    return false;
  }
  // A true result alone is not success: Guardar and Eliminar return normally when the user gives
  // up on a lock, and only hecho_ tells the difference.
  if (!AceptarEditor(modo_, [this] { Eliminar(); }, [this] { Guardar(); })) return false;
  if (hecho_) ultimo_ = codigo_;
  // The saved values become the new originals, so Cancelar does not ask about changes already
  // stored.
  if (hecho_ && modo_ == TModoEdicion::Editar) {
    original_ = datos_;
    familia_original_ = familia_;
    s_familia_original_ = s_familia_;
  }
  return hecho_;
}

// Nueva runs only after a successful save, so a failed one keeps the typed values. It sets codigo_
// to 0, while ultimo_ still holds the saved entry.
bool TEdicionEntrada::Continuar() {
  if (modo_ != TModoEdicion::Anadir || !Aceptar()) return false;
  Nueva();
  return true;
}

}  // namespace warehouse
