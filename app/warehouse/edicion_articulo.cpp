/*
 * Loads one StockRep article into datos_, lets the dialog change it, and writes it back with the
 * rows that depend on it. The constructor fills datos_ and keeps a copy in original_; Aceptar runs
 * Guardar or Eliminar through AceptarEditor, and hecho_ carries their outcome back. Inside the
 * unit of work the article is posted first, because the RepuMatri rows are built by reading it
 * again from the table. Old usage rows are found through original_, new ones through datos_.
 * EscribirRepuMatri and BorrarRepuMatri open no unit of work of their own, so they take part in
 * the caller's.
 */
#include "app/warehouse/edicion_articulo.h"

#include <stdexcept>

#include "app/calc/calc_datos.h"
#include "app/calc/campos_registro.h"
#include "app/calc/edicion_documento.h"
#include "app/calc/stock_repuestos.h"
#include "app/calc/tipos_importe.h"
#include "app/warehouse/campos_fila.h"
#include "app/warehouse/existencias.h"
#include "app/warehouse/ficheros_articulo.h"
#include "app/warehouse/lista_informe.h"
#include "app/warehouse/regularizacion.h"
#include "app/warehouse/reintento.h"
#include "common/mensajes.h"
#include "common/util_sistema.h"

namespace warehouse {
namespace {

using calc::Ansi;
using calc::Entero;
using calc::Texto;

QString T(const engine::TDataSet& f, const char* c) { return Texto(f.FieldByName(c)); }
int N(const engine::TDataSet& f, const char* c) { return Entero(f.FieldByName(c)); }
// Writes a code and its name together so the two fields cannot drift apart. A default
// TCodigoNombre therefore resets the pair to code 0 and an empty name.
void PonerCodigo(engine::TDataSet& f, const char* codigo, const char* nombre, const TCodigoNombre& v) {
  f.FieldByName(codigo).SetAsInteger(v.codigo);
  Poner(f, nombre, v.nombre);
}

}  // namespace

TEdicionArticulo::TEdicionArticulo(const calc::CalcContext& ctx, TModoEdicion modo, int codigo)
    : TEdicionFicha(ctx, modo, codigo) {
  if (modo_ == TModoEdicion::Anadir) {
    codigo_ = 0;
    if (ctx_.Config().F_Impuestos) datos_.tipo_impuesto = ctx_.Config().Impuestos;
    datos_.imagen1 = datos_.imagen2 = ImagenMostrada({}, ctx_.estado->RutaImagenes());
    // The copy is taken after the proposed tax and default pictures are set, so those proposals do
    // not make datos_ differ from original_.
    original_ = datos_;
    return;
  }
  fila_ = std::make_unique<calc::TTabla>(ctx_, calc::TBase::Principal, "StockRep");
  (*fila_)->SetFiltered(false);
  // The filter is off for this search, so an article that a filter would hide is still found; a
  // code with no row stops the opening.
  if (!(*fila_)->Locate("CODIGO", codigo_)) throw std::runtime_error("StockRep " + std::to_string(codigo_) + " not found");
  if (modo_ == TModoEdicion::Editar) (*fila_)->Edit();
  Leer(fila_->t());
  // A picture whose file is gone shows (and is saved as) the default one.
  datos_.imagen1 = ImagenMostrada(datos_.imagen1, ctx_.estado->RutaImagenes());
  datos_.imagen2 = ImagenMostrada(datos_.imagen2, ctx_.estado->RutaImagenes());
  // Copied after the pictures are replaced, so a missing picture file alone leaves datos_ equal to
  // original_.
  original_ = datos_;
  // Deleting needs only the values just read: Eliminar opens its own table inside its unit of
  // work.
  if (modo_ == TModoEdicion::Eliminar) fila_.reset();
}

// Cancels an edit that neither Aceptar nor Cancelar closed. Errors are swallowed because an
// exception leaving a destructor ends the program.
TEdicionArticulo::~TEdicionArticulo() {
  if (fila_ && (*fila_)->State() == engine::TDataSetState::dsEdit) {
    try {
      (*fila_)->Cancel();
    } catch (...) {
    }
  }
}

void TEdicionArticulo::Leer(const engine::TDataSet& f) {
  TDatosArticulo& d = datos_;
  d.cod_barras = T(f, "COD_BARRAS");
  d.factura = T(f, "FACTURA");
  d.articulo = T(f, "ARTICULO");
  d.referencia = T(f, "REFERENCIA");
  d.marca = T(f, "S_MARCA_ARTI");
  d.modelo = T(f, "S_MODELO_ARTI");
  d.tipo = T(f, "TIPO");
  d.medida = T(f, "MEDIDA");
  d.familia = {N(f, "GRUPO"), T(f, "S_GRUPO")};
  d.medida_neu = {N(f, "I_MEDIDA_NEU"), T(f, "MEDIDA_NEU")};
  d.proveedor = {N(f, "PROVEEDOR"), T(f, "S_PROVEEDOR")};
  // The three amounts stay optional, so an empty field is kept apart from a zero and can be
  // written back as empty.
  d.cantidad = LeerMoneda(f.FieldByName("CANTIDAD"));
  d.precio = LeerMoneda(f.FieldByName("PRECIO"));
  d.stock_minimo = LeerMoneda(f.FieldByName("STOCK_MINIMO"));
  d.tipo_descuento = N(f, "TIPO_DESCUENTO");
  d.tipo_impuesto = N(f, "TIPO_IMPUESTO");
  d.revisado = !f.FieldByName("REVISADO").IsNull() && f.FieldByName("REVISADO").AsBoolean();
  d.fecha_rev = calc::Fecha(f.FieldByName("FECHA_REV"));
  const QString asignado = T(f, "ASIGNADO");
  // An empty ASIGNADO counts as 4, NoAsignado. The range is checked before the cast so the
  // switches on the usage meet only known values: "2" gives MarcaModelo, "9" gives NoAsignado.
  const int uso = asignado.isEmpty() ? 4 : asignado.toInt();
  d.uso = uso >= 0 && uso <= 4 ? static_cast<TUsoArticulo>(uso) : TUsoArticulo::NoAsignado;
  d.vehiculo = {N(f, "MATRI_VEHI"), T(f, "S_MATRI_VEHI")};
  d.marca_vehi = {N(f, "MARCA_VEHI"), T(f, "S_MARCA_VEHI")};
  d.modelo_vehi = {N(f, "MODELO_VEHI"), T(f, "S_MODELO_VEHI")};
  d.tipo_vehi = {N(f, "TIPO_VEHI"), T(f, "S_TIPO_VEHI")};
  d.estanteria = T(f, "ESTANTERIA");
  d.fila = T(f, "FILA");
  d.columna = T(f, "COLUMNA");
  d.caja = T(f, "CAJA");
  d.observaciones = T(f, "OBSERVACIONES");
  d.doc_escaneado = T(f, "DOC_ESCANEADO");
  d.imagen1 = T(f, "IMAGEN1");
  d.imagen2 = T(f, "IMAGEN2");
}

// An empty quantity or price counts as 0 here. The discount and tax go in as the codes the article
// stores, not as percentages.
TLineMoney TEdicionArticulo::Importes() const {
  return BloqueDeCodigos(ctx_, datos_.cantidad.value_or(0), datos_.precio.value_or(0), datos_.tipo_descuento,
                         datos_.tipo_impuesto);
}

// Fills a row that the caller has already put in insert or edit state, and leaves the Post to the
// caller.
void TEdicionArticulo::Escribir(engine::TDataSet& f) const {
  const TDatosArticulo& d = datos_;
  Poner(f, "COD_BARRAS", d.cod_barras);
  Poner(f, "FACTURA", d.factura);
  Poner(f, "ARTICULO", d.articulo);
  Poner(f, "REFERENCIA", d.referencia);
  Poner(f, "S_MARCA_ARTI", d.marca);
  Poner(f, "S_MODELO_ARTI", d.modelo);
  Poner(f, "TIPO", d.tipo);
  Poner(f, "MEDIDA", d.medida);
  // With families switched off in the configuration, the row's stored family is left as it is.
  if (ctx_.Config().Familia_Repu) PonerCodigo(f, "GRUPO", "S_GRUPO", d.familia);
  if (d.medida_neu.codigo > 0) PonerCodigo(f, "I_MEDIDA_NEU", "MEDIDA_NEU", d.medida_neu);
  PonerCodigo(f, "PROVEEDOR", "S_PROVEEDOR", d.proveedor);
  PonerMoneda(f, "CANTIDAD", d.cantidad);
  PonerMoneda(f, "PRECIO", d.precio);
  PonerMoneda(f, "STOCK_MINIMO", d.stock_minimo);
  f.FieldByName("TIPO_DESCUENTO").SetAsInteger(d.tipo_descuento);
  f.FieldByName("TIPO_IMPUESTO").SetAsInteger(d.tipo_impuesto);
  f.FieldByName("REVISADO").SetAsBoolean(d.revisado);
  calc::PonerFecha(f.FieldByName("FECHA_REV"), d.fecha_rev);
  // Stored as the enum's number in text, which is what Leer parses back; renumbering TUsoArticulo
  // would change the meaning of stored rows.
  Poner(f, "ASIGNADO", QString::number(static_cast<int>(d.uso)));
  const TCodigoNombre nada;
  switch (d.uso) {
    case TUsoArticulo::Vehiculo:
      PonerCodigo(f, "MATRI_VEHI", "S_MATRI_VEHI", d.vehiculo);
      for (const auto& [c, n] : {std::pair{"MARCA_VEHI", "S_MARCA_VEHI"}, {"MODELO_VEHI", "S_MODELO_VEHI"},
                                 {"TIPO_VEHI", "S_TIPO_VEHI"}}) {
        PonerCodigo(f, c, n, nada);
      }
      break;
    case TUsoArticulo::Todos:
      break;
    case TUsoArticulo::MarcaModelo:
      if (d.marca_vehi.codigo > 0) {
        PonerCodigo(f, "MARCA_VEHI", "S_MARCA_VEHI", d.marca_vehi);
        // The model is reset here and written again just below when one is chosen, so the order
        // matters. Brand 3 with model 7 ends as 3 and 7; brand 3 alone ends as 3 and 0.
        for (const auto& [c, n] : {std::pair{"MATRI_VEHI", "S_MATRI_VEHI"}, {"MODELO_VEHI", "S_MODELO_VEHI"},
                                   {"TIPO_VEHI", "S_TIPO_VEHI"}}) {
          PonerCodigo(f, c, n, nada);
        }
      }
      if (d.modelo_vehi.codigo > 0) PonerCodigo(f, "MODELO_VEHI", "S_MODELO_VEHI", d.modelo_vehi);
      break;
    case TUsoArticulo::Tipo:
      PonerCodigo(f, "TIPO_VEHI", "S_TIPO_VEHI", d.tipo_vehi);
      for (const auto& [c, n] : {std::pair{"MATRI_VEHI", "S_MATRI_VEHI"}, {"MARCA_VEHI", "S_MARCA_VEHI"},
                                 {"MODELO_VEHI", "S_MODELO_VEHI"}}) {
        PonerCodigo(f, c, n, nada);
      }
      break;
    case TUsoArticulo::NoAsignado:
      for (const auto& [c, n] : {std::pair{"MATRI_VEHI", "S_MATRI_VEHI"}, {"MARCA_VEHI", "S_MARCA_VEHI"},
                                 {"MODELO_VEHI", "S_MODELO_VEHI"}, {"TIPO_VEHI", "S_TIPO_VEHI"}}) {
        PonerCodigo(f, c, n, nada);
      }
      break;
  }
  Poner(f, "ESTANTERIA", d.estanteria);
  Poner(f, "FILA", d.fila);
  Poner(f, "COLUMNA", d.columna);
  Poner(f, "CAJA", d.caja);
  Poner(f, "OBSERVACIONES", d.observaciones);
  Poner(f, "DOC_ESCANEADO", d.doc_escaneado);
  Poner(f, "IMAGEN1", d.imagen1);
  Poner(f, "IMAGEN2", d.imagen2);
  EscribirBloque(f, Importes());
  // Whether each amount exists is passed beside its value, so an empty minimum can be told from a
  // minimum of 0.
  f.FieldByName("F_STOCK_MINIMO")
      .SetAsBoolean(calc::BajoStockMinimo(d.cantidad.has_value(), d.cantidad.value_or(0),
                                          d.stock_minimo.has_value(), d.stock_minimo.value_or(0)));
  f.FieldByName("fPRUEBA").SetAsBoolean(calc::ValorDatosPrueba());
}

bool TEdicionArticulo::CodBarrasRepetido(const QString& cod_barras) const {
  // Articles without a barcode do not count as repeating one another.
  if (cod_barras.isEmpty()) return false;
  calc::TConsulta q(ctx_, calc::TBase::Principal,
                    {"Select Codigo Into Memory BdTabla From StockRep", "Where Cod_Barras = :b"});
  q.Param("b").SetAsString(Ansi(cod_barras));
  q.Abrir();
  return !q.q().IsEmpty();
}

bool TEdicionArticulo::PuedeAceptar() const {
  const TDatosArticulo& d = datos_;
  switch (modo_) {
    case TModoEdicion::Anadir:
      if (d.articulo.isEmpty()) return false;
      switch (d.uso) {
        case TUsoArticulo::Vehiculo:
          return d.vehiculo.codigo > 0;
        case TUsoArticulo::MarcaModelo:
          return d.marca_vehi.codigo > 0 || d.modelo_vehi.codigo > 0;
        case TUsoArticulo::Tipo:
          return d.tipo_vehi.codigo > 0;
        default:
          return true;
      }
    case TModoEdicion::Editar:
      return HayCambios();
    case TModoEdicion::Eliminar:
      return true;
  }
  return false;
}

// Runs the whole save as one attempt that ConReintento may repeat. The body must therefore be
// repeatable: it changes codigo_ and hecho_ only after the attempt has been confirmed.
void TEdicionArticulo::Guardar() {
  // A local copy, so the code of a row that was rolled back never reaches codigo_.
  int codigo = codigo_;
  const bool ok = ConReintento([&] {
    calc::TUnidadTrabajo uow(ctx_);
    std::unique_ptr<calc::TTabla> nueva;
    calc::TTabla* tabla = fila_.get();
    if (modo_ == TModoEdicion::Anadir) {
      // Opened inside the attempt, so a repeated one appends to a fresh table instead of one left
      // over from the rollback.
      nueva = std::make_unique<calc::TTabla>(ctx_, calc::TBase::Principal, "StockRep");
      tabla = nueva.get();
      (*tabla)->Append();
    } else if ((*tabla)->State() != engine::TDataSetState::dsEdit) {
      // A rolled-back Aceptar left the row unlocked: lock it again.
      (*tabla)->SetFiltered(false);
      // While unlocked the row may have been deleted elsewhere; throwing abandons the save rather
      // than posting to another row.
      if (!(*tabla)->Locate("CODIGO", codigo_)) {
        throw std::runtime_error("StockRep " + std::to_string(codigo_) + " no longer exists");
      }
      (*tabla)->Edit();
    }
    Escribir(tabla->t());
    (*tabla)->Post();
    // Nothing here assigns CODIGO, so a new article's code is read from the row after Post. The
    // steps below all depend on it.
    codigo = Entero(tabla->Campo("CODIGO"));
    if (EntrePasos) EntrePasos();
    calc::ComprobarStockMinimo(ctx_, codigo, true);
    const TDatosArticulo& d = datos_;
    const TDatosArticulo& o = original_;
    if (modo_ == TModoEdicion::Anadir) {
      EscribirRepuMatri(ctx_, codigo, d.uso, d.vehiculo.codigo, d.marca_vehi.codigo, d.modelo_vehi.codigo,
                        d.tipo_vehi.codigo);
    } else {
      if (d.uso != o.uso) {
        BorrarRepuMatri(ctx_, codigo, o.uso, o.vehiculo.codigo, o.marca_vehi.codigo, o.modelo_vehi.codigo,
                        o.tipo_vehi.codigo);
        EscribirRepuMatri(ctx_, codigo, d.uso, d.vehiculo.codigo, d.marca_vehi.codigo, d.modelo_vehi.codigo,
                          d.tipo_vehi.codigo);
      }
      // The entries carry their own copy of the barcode, so it is brought into line with the
      // article on each edit.
      calc::TConsulta barras(ctx_, calc::TBase::Principal,
                             {"Update EntraRep Set Cod_Barras = :CodBar", "Where Cod_Articulo = :CodArti"});
      barras.Param("CodBar").SetAsString(Ansi(d.cod_barras));
      barras.Param("CodArti").SetAsInteger(codigo);
      barras.Ejecutar();
      // Only a revised article gets a regularisation row, and empty counts as 0, so going from
      // empty to 0 writes none. The old quantity is passed because the new one is already posted:
      // a change from 10 to 8 passes 10.
      if (d.revisado && d.cantidad.value_or(0) != o.cantidad.value_or(0)) {
        EscribirRegularizacion(ctx_, codigo, o.cantidad.value_or(0));
      }
    }
    uow.Confirmar();
  });
  // The user gave up on a lock: codigo_, datos_ and original_ are as before, so Aceptar can be
  // called again.
  if (!ok) return;
  codigo_ = codigo;
  hecho_ = true;
}

void TEdicionArticulo::Eliminar() {
  hecho_ = ConReintento([&] {
    calc::TUnidadTrabajo uow(ctx_);
    calc::TTabla stock(ctx_, calc::TBase::Principal, "StockRep");
    stock->SetFiltered(false);
    if (!stock->Locate("CODIGO", codigo_)) return;
    const TDatosArticulo& o = original_;
    // Uses original_, since the rows in RepuMatri match the usage as stored and not what the form
    // may hold now.
    BorrarRepuMatri(ctx_, codigo_, o.uso, o.vehiculo.codigo, o.marca_vehi.codigo, o.modelo_vehi.codigo,
                    o.tipo_vehi.codigo);
    stock->Delete();
    if (EntrePasos) EntrePasos();
    uow.Confirmar();
  });
}

bool TEdicionArticulo::Aceptar() {
  // Reset first, so a success from an earlier call cannot be reported for this one.
  hecho_ = false;
  if (!AceptarEditor(modo_, [this] { Eliminar(); }, [this] { Guardar(); })) return false;
  return hecho_;
}

bool TEdicionArticulo::Cancelar() {
  // Declining the question returns before the row is released, so the editor stays open with its
  // lock.
  if (HayCambios() && !ConfirmarCancelar()) return false;
  if (fila_ && (*fila_)->State() == engine::TDataSetState::dsEdit) (*fila_)->Cancel();
  return true;
}

namespace {

// The condition on Matriculas of a usage; nullopt: no vehicles.
std::optional<QString> CondicionVehiculos(TUsoArticulo uso, int vehiculo, int marca, int modelo, int tipo) {
  QString c;
  // A code of 0 adds no condition, so brand 3 with model 0 selects all the models of brand 3.
  const auto parte = [&](const char* campo, int valor) {
    if (valor > 0) AnadirCondicion(c, QString("%1 = %2").arg(campo).arg(valor));
  };
  switch (uso) {
    case TUsoArticulo::Vehiculo:
      parte("Codigo", vehiculo);
      break;
    case TUsoArticulo::Todos:
      break;
    case TUsoArticulo::MarcaModelo:
      parte("Marca", marca);
      parte("Modelo", modelo);
      break;
    case TUsoArticulo::Tipo:
      parte("Tipo_Vehi", tipo);
      break;
    case TUsoArticulo::NoAsignado:
      return std::nullopt;
  }
  // A usage whose vehicle, brand or type is missing names no vehicle
  // (rather than every one).
  if (uso != TUsoArticulo::Todos && c.isEmpty()) return std::nullopt;
  return c;
}

}  // namespace

// Reads the article from StockRep instead of taking its texts as arguments, so the article must be
// posted before this is called. An article that is not found writes nothing.
void EscribirRepuMatri(const calc::CalcContext& ctx, int articulo, TUsoArticulo uso, int vehiculo, int marca,
                       int modelo, int tipo) {
  const std::optional<QString> condicion = CondicionVehiculos(uso, vehiculo, marca, modelo, tipo);
  if (!condicion) return;
  calc::TConsulta art(ctx, calc::TBase::Principal,
                      {"Select * Into Memory BdStockRepu from StockRep", "Where Codigo = :CodRepu"});
  art.Param("CodRepu").SetAsInteger(articulo);
  art.Abrir();
  if (art.q().IsEmpty()) return;
  calc::TConsulta vehiculos(ctx, calc::TBase::Principal,
                            {"Select * Into Memory BdMatri from Matriculas" + Ansi(*condicion)});
  engine::TEngineQuery& v = vehiculos.Abrir();
  calc::TTabla repu(ctx, calc::TBase::Principal, "RepuMatri");
  repu->SetFiltered(false);
  const QString medida_neu = T(art.q(), "MEDIDA_NEU");
  // MEDIDA_NEU takes precedence; MEDIDA is used only when it is empty.
  const QString medida = medida_neu.isEmpty() ? T(art.q(), "MEDIDA") : medida_neu;
  for (v.First(); !v.Eof(); v.Next()) {
    const int matricula = N(v, "CODIGO");
    // The vehicle and article pair is the key checked here: an existing row is skipped untouched,
    // so calling this twice adds no duplicates, but also refreshes no texts.
    if (repu->Locate("MATRICULA;COD_ARTICULO", std::vector<engine::TValue>{matricula, articulo})) continue;
    repu->Append();
    // MATRICULA holds the vehicle's CODIGO here; the text of the vehicle's own MATRICULA field
    // goes to S_MATRICULA.
    repu.Campo("MATRICULA").SetAsInteger(matricula);
    repu.Campo("COD_ARTICULO").SetAsInteger(articulo);
    Poner(repu.t(), "ARTICULO", T(art.q(), "ARTICULO"));
    Poner(repu.t(), "REFERENCIA", T(art.q(), "REFERENCIA"));
    Poner(repu.t(), "S_MATRICULA", T(v, "MATRICULA"));
    Poner(repu.t(), "MARCA_ARTI", T(art.q(), "S_MARCA_ARTI"));
    Poner(repu.t(), "MODELO_ARTI", T(art.q(), "S_MODELO_ARTI"));
    Poner(repu.t(), "TIPO", T(art.q(), "TIPO"));
    Poner(repu.t(), "MEDIDA", medida);
    Poner(repu.t(), "S_PROVEEDOR", T(art.q(), "S_PROVEEDOR"));
    // These codes come from the article, not from the vehicle. BorrarRepuMatri relies on it: an
    // article for brand 3 puts 3 in MARCA_VEHI on its rows, and deleting by brand 3 finds them
    // again.
    for (const char* campo : {"MARCA_VEHI", "MODELO_VEHI", "TIPO_VEHI", "PROVEEDOR"}) {
      repu.Campo(campo).SetAsInteger(N(art.q(), campo));
    }
    repu.Campo("fPRUEBA").SetAsBoolean(calc::ValorDatosPrueba());
    repu->Post();
  }
}

void BorrarRepuMatri(const calc::CalcContext& ctx, int articulo, TUsoArticulo uso, int vehiculo, int marca,
                     int modelo, int tipo) {
  if (uso == TUsoArticulo::NoAsignado || articulo <= 0) return;
  QString c;
  const auto parte = [&](const char* campo, int valor) {
    if (valor > 0) AnadirCondicion(c, QString("%1 = %2").arg(campo).arg(valor));
  };
  if (uso == TUsoArticulo::Vehiculo) parte("Matricula", vehiculo);
  parte("Cod_Articulo", articulo);
  if (uso == TUsoArticulo::MarcaModelo) {
    parte("Marca_Vehi", marca);
    parte("Modelo_Vehi", modelo);
  }
  if (uso == TUsoArticulo::Tipo) parte("Tipo_Vehi", tipo);
  calc::TConsulta borrar(ctx, calc::TBase::Principal, {"Delete from RepuMatri" + Ansi(c)});
  borrar.Ejecutar();
}

}  // namespace warehouse
