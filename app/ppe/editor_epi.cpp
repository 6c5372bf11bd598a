/*
 * Edits one protective-equipment line of a person: adding, changing, deleting or renewing it, with
 * its stock movement, expiry notice and receipt row. Mostrar fills Datos and the snapshot abierto_
 * according to the mode; the Elegir methods then change Datos, and Aceptar checks it and writes
 * everything inside one unit of work per database. A renewal is a new line copied from the expired
 * one, which then moves to the history. The snapshot must stay as opened until the save succeeds,
 * because the stock and old-value columns are worked out against it.
 */
#include "app/ppe/editor_epi.h"

#include <stdexcept>

#include "app/calc/caducidad_controles.h"
#include "app/calc/calc_datos.h"
#include "app/calc/edicion_documento.h"
#include "app/calc/stock_repuestos.h"
#include "app/kit/editor_documento.h"
#include "app/kit/historico_en_uso.h"
#include "app/ppe/caducidad_epi.h"
#include "app/shell/line_money.h"
#include "app/warehouse/fila_codigo.h"
#include "app/warehouse/filtro_stock.h"
#include "common/excepciones.h"
#include "common/mensajes.h"

namespace ppe {
namespace {

using calc::TBase;
using calc::TConsulta;
using calc::TTabla;

// Shown by ComprobarCantidad and also compared in Aceptar with the start of a failure's cause.
// With other wording here, a cause that begins with this text would go to the general error
// handler instead.
constexpr const char* kMayorQueExistencias = "La Cantidad es mayor que las existencias";

QString TextoError(TModoEpi modo) {
  switch (modo) {
    case TModoEpi::Anadir: return QStringLiteral("Error al AÑADIR registro.");
    case TModoEpi::Eliminar: return QStringLiteral("Error al ELIMINAR registro.");
    default: return QStringLiteral("Error al EDITAR registro.");
  }
}

double TasaPorCodigo(const calc::CalcContext& ctx, const char* tabla, const char* campo, int codigo) {
  // Code 0 means no rate chosen and gives 0, as does a code no longer in the table. Table and
  // column names are joined into the SQL because a parameter can only carry a value; the callers
  // pass literals.
  if (codigo <= 0) return 0;
  TConsulta q(ctx, TBase::Principal,
              {std::string("Select ") + campo + " Into Memory BdTasa from " + tabla, "Where Codigo = :c"});
  q.Param("c").SetAsInteger(codigo);
  q.Abrir();
  return q.q().IsEmpty() ? 0 : calc::Numero(q.Campo(campo));
}

// Deletes by the line's code, not the notice's. A line without a notice is normal here, so the
// number of rows deleted is not checked.
void BorrarAviso(const calc::CalcContext& ctx, int linea) {
  TConsulta q(ctx, TBase::Principal, {"Delete from CaducaEpi", "Where Epi_Caducado = :CodEpi"});
  q.Param("CodEpi").SetAsInteger(linea);
  q.Ejecutar();
}

// The person's columns a person row and a PPE line both carry under the
// same names.
void LeerDatosPersona(TPersonaEpi& p, const TConsulta& q) {
  p.empresa = calc::Entero(q.Campo("EMPRESA"));
  p.s_empresa = calc::Texto(q.Campo("S_EMPRESA"));
  p.nif = calc::Texto(q.Campo("NIF"));
  p.pasaporte = calc::Texto(q.Campo("PASAPORTE"));
  p.per_residencia = calc::Texto(q.Campo("PER_RESIDENCIA"));
  p.cargo = calc::Entero(q.Campo("CARGO"));
  p.s_cargo = calc::Texto(q.Campo("S_CARGO"));
  p.estado = calc::Texto(q.Campo("ESTADO_PERSONA"));
}

}  // namespace

const calc::TTipoDocumento& TipoDocumentoEpi() { return calc::TipoDocumento("Datos_Epi"); }
const calc::TTablaLineas& LineasEpi() { return TipoDocumentoEpi().lineas.at(0); }

const calc::TConjuntoHistorico& ConjuntoHistoricoEpi() {
  static const calc::TConjuntoHistorico conjunto{.nombre = "DatosEpi",
                                                 .tabla = "DatosEpi",
                                                 .histo = "HistoDatosEpi",
                                                 .clave_histo = "",
                                                 .hijos = {},
                                                 .maestro = calc::TMaestroHistorico::Persona,
                                                 .campo_maestro = "PERSONAL",
                                                 .referencias = {}};
  return conjunto;
}

bool MoverLineaAHistorico(const calc::CalcContext& ctx, int linea, const std::function<void(int)>& tras_copiar) {
  // The line's notice goes in the line's own unit of work.
  kit::THistoricoSalvoEnUso mover(ctx, ConjuntoHistoricoEpi());
  // The caller's hook runs before the notice is deleted, so an exception thrown by it leaves the
  // notice in place.
  mover.TrasCopiar = [&](int codigo) {
    if (tras_copiar) tras_copiar(codigo);
    BorrarAviso(ctx, linea);
  };
  return mover.MoverAHistorico(" Where Codigo = " + std::to_string(linea)) > 0;
}

void AnotarActaEntregaEpi(const calc::CalcContext& ctx, int linea) {
  TConsulta q(ctx, TBase::Principal, {"Select * Into Memory BdTabla From DatosEpi ", "Where Codigo = :CodEpi"});
  q.Param("CodEpi").SetAsInteger(linea);
  q.Abrir();
  // A line that is not found stages nothing and raises no error, so callers cannot tell it from
  // success.
  if (q.q().IsEmpty()) return;
  TTabla acta(ctx, TBase::Local, "AuxEpi");
  acta->Append();
  calc::CopiarCamposIguales(q.q(), acta.t(), {"CODIGO"});
  acta.Campo("ACTA_ENTREGA").SetAsBoolean(true);
  acta->Post();
}

TPersonaEpi LeerPersonaEpi(const calc::CalcContext& ctx, int persona) {
  TPersonaEpi p;
  TConsulta q(ctx, TBase::Principal, {"Select * Into Memory DbPersonaEpi from Conductores", "Where Codigo = :c"});
  q.Param("c").SetAsInteger(persona);
  q.Abrir();
  // An unknown person comes back with the default values. The code is set only once the row is
  // found, and LeerLinea relies on a code of 0 to know that the person is missing.
  if (q.q().IsEmpty()) return p;
  p.codigo = persona;
  p.nombre = calc::Texto(q.Campo("CONDUCTOR"));
  LeerDatosPersona(p, q);
  return p;
}

TEditorEpi::TEditorEpi(const calc::CalcContext& ctx, TModoEpi modo, int persona, int linea)
    : ctx_(ctx), modo_(modo), persona_codigo_(persona), linea_(linea) {
  // For a renewal the code received is that of the expired line. It is kept apart in caducada_,
  // because linea_ will hold the new line's code once it is posted.
  if (modo_ == TModoEpi::Renovar) {
    caducada_ = linea;
    linea_ = 0;
  }
}

void TEditorEpi::Mostrar() {
  guardado_ = false;
  Abrir();
}

void TEditorEpi::Abrir() {
  persona_ = LeerPersonaEpi(ctx_, persona_codigo_);
  // Saved before Datos is reset, since adding puts them back below.
  const int grupo = Datos.grupo;
  const QString s_grupo = Datos.s_grupo;
  Datos = {};
  switch (modo_) {
    case TModoEpi::Anadir:
      linea_ = 0;
      Datos.entrega = ctx_.Hoy();
      // "Continuar" keeps the family chosen.
      Datos.grupo = grupo;
      Datos.s_grupo = s_grupo;
      break;
    case TModoEpi::Editar:
    case TModoEpi::Eliminar: LeerLinea(linea_); break;
    case TModoEpi::Renovar: {
      LeerLinea(caducada_);
      // The article's current name, price, rates and supplier replace those of the expired line,
      // while its quantity and life are kept. If the article is not found, Datos stays as the line
      // had it.
      if (Datos.almacen) {
        const int articulo = Datos.equipo;
        const int vida = Datos.vida;
        const QString tiempo = Datos.tiempo;
        ElegirArticulo(articulo);
        Datos.vida = vida;
        Datos.tiempo = tiempo;
      }
      Datos.entrega = ctx_.Hoy();
      break;
    }
  }
  // The starting point for later comparisons: ComprobarCantidad takes the old quantity from it,
  // and AvisoDuplicado the old item.
  abierto_ = Datos;
}

void TEditorEpi::LeerLinea(int linea) {
  TConsulta q(ctx_, TBase::Principal, {"Select * Into Memory DbLineaEpi from DatosEpi", "Where Codigo = :c"});
  q.Param("c").SetAsInteger(linea);
  q.Abrir();
  if (q.q().IsEmpty()) throw std::runtime_error("DatosEpi " + std::to_string(linea) + " no longer exists");
  TLineaEpi& d = Datos;
  d.entrega = calc::Fecha(q.Campo("FECHAENTREGA"));
  d.almacen = !q.Campo("DESCONT_ALMA").IsNull() && q.Campo("DESCONT_ALMA").AsBoolean();
  d.equipo = calc::Entero(q.Campo("COD_EQUIPO"));
  d.nombre = calc::Texto(q.Campo("S_EQUIPO"));
  d.referencia = calc::Texto(q.Campo("REFERENCIA"));
  d.tipo = calc::Texto(q.Campo("TIPO"));
  d.medida = calc::Texto(q.Campo("MEDIDA"));
  d.cod_barras = calc::Texto(q.Campo("COD_BARRAS"));
  d.notas = calc::Texto(q.Campo("NOTAS"));
  d.grupo = calc::Entero(q.Campo("GRUPO_REPU"));
  d.s_grupo = calc::Texto(q.Campo("S_GRUPO_REPU"));
  d.proveedor = calc::Entero(q.Campo("PROVEEDOR"));
  d.s_proveedor = calc::Texto(q.Campo("S_PROVEEDOR"));
  d.vida = calc::Entero(q.Campo("VIDA"));
  d.tiempo = calc::Texto(q.Campo("TIEMPO"));
  d.cantidad = calc::Numero(q.Campo("CANTIDAD"));
  d.precio = calc::Numero(q.Campo("PRECIO"));
  d.tipo_descuento = calc::Entero(q.Campo("TIPO_DESCUENTO"));
  d.tipo_impuesto = calc::Entero(q.Campo("TIPO_IMPUESTO"));
  // A renewal keeps the person as the expired line has it; edit and delete
  // take what the line lacks from the person's row.
  const QString nombre = calc::Texto(q.Campo("S_PERSONAL"));
  // The second case covers a person no longer in Conductores: the line's own copy of the name,
  // company and position is used, so saving does not blank them.
  if (modo_ == TModoEpi::Renovar || persona_.codigo == 0) {
    persona_.codigo = calc::Entero(q.Campo("PERSONAL"));
    persona_.nombre = nombre;
    LeerDatosPersona(persona_, q);
    persona_codigo_ = persona_.codigo;
  }
}

QString TEditorEpi::Titulo() const {
  switch (modo_) {
    case TModoEpi::Anadir: return QStringLiteral("Añadir Equipo EPI");
    case TModoEpi::Editar: return QStringLiteral("Editar Equipo EPI");
    case TModoEpi::Eliminar: return QStringLiteral("Eliminar Equipo EPI");
    case TModoEpi::Renovar: return QStringLiteral("Renovar Equipo EPI: ") + persona_.nombre;
  }
  return {};
}

bool TEditorEpi::OrigenHabilitado() const { return modo_ == TModoEpi::Anadir && ctx_.Config().Almacen_Repu; }

void TEditorEpi::ElegirOrigen(bool almacen) {
  if (!OrigenHabilitado() || Datos.almacen == almacen) return;
  Datos.almacen = almacen;
  // The item code belongs either to EquiposEpi or to the warehouse, so it means nothing after the
  // switch. Leaving the warehouse also clears family and barcode, which ElegirEquipo does not
  // fill.
  Datos.equipo = 0;
  Datos.nombre.clear();
  if (!almacen) {
    Datos.grupo = 0;
    Datos.s_grupo.clear();
    Datos.cod_barras.clear();
  }
}

bool TEditorEpi::ElegirEquipo(int codigo) {
  TConsulta q(ctx_, TBase::Principal, {"Select * Into Memory BdTabla from EquiposEpi", "Where Codigo = :CodDatosEpi"});
  q.Param("CodDatosEpi").SetAsInteger(codigo);
  q.Abrir();
  // An unknown code returns before anything is changed, so the previous choice stays whole.
  if (q.q().IsEmpty()) return false;
  Datos.equipo = codigo;
  Datos.nombre = calc::Texto(q.Campo("EQUIPO"));
  Datos.referencia = calc::Texto(q.Campo("REFERENCIA"));
  Datos.tipo = calc::Texto(q.Campo("TIPO"));
  Datos.medida = calc::Texto(q.Campo("MEDIDA"));
  Datos.vida = calc::Entero(q.Campo("VIDA"));
  Datos.tiempo = calc::Texto(q.Campo("TIEMPO"));
  Datos.precio = calc::Numero(q.Campo("PRECIO"));
  // When editing, the line keeps the discount and tax types it already has, even though price and
  // life come from the item chosen.
  if (modo_ != TModoEpi::Editar) {
    Datos.tipo_descuento = calc::Entero(q.Campo("TIPO_DESCUENTO"));
    Datos.tipo_impuesto = calc::Entero(q.Campo("TIPO_IMPUESTO"));
  }
  Datos.proveedor = calc::Entero(q.Campo("PROVEEDOR"));
  Datos.s_proveedor = calc::Texto(q.Campo("S_PROVEEDOR"));
  return true;
}

bool TEditorEpi::ElegirArticulo(int codigo) {
  warehouse::TArticuloStock q(ctx_, codigo);
  if (!q.Hay()) return false;
  Datos.equipo = codigo;
  Datos.nombre = calc::Texto(q.Campo("ARTICULO"));
  Datos.referencia = calc::Texto(q.Campo("REFERENCIA"));
  Datos.grupo = calc::Entero(q.Campo("GRUPO"));
  Datos.s_grupo = calc::Texto(q.Campo("S_GRUPO"));
  Datos.tipo = calc::Texto(q.Campo("TIPO"));
  Datos.medida = calc::Texto(q.Campo("MEDIDA"));
  Datos.precio = calc::Numero(q.Campo("PRECIO"));
  Datos.tipo_impuesto = calc::Entero(q.Campo("TIPO_IMPUESTO"));
  Datos.tipo_descuento = calc::Entero(q.Campo("TIPO_DESCUENTO"));
  Datos.proveedor = calc::Entero(q.Campo("PROVEEDOR"));
  Datos.s_proveedor = calc::Texto(q.Campo("S_PROVEEDOR"));
  Datos.cod_barras = calc::Texto(q.Campo("COD_BARRAS"));
  return true;
}

bool TEditorEpi::ElegirCodBarras(const QString& cod_barras) {
  // Outside the warehouse the barcode is not looked up at all. An unknown barcode ends in
  // ElegirArticulo, which decides whether there is such an article.
  return Datos.almacen && ElegirArticulo(warehouse::ArticuloPorCodBarras(ctx_, cod_barras));
}

double TEditorEpi::ExistenciasArticulo(int articulo) const {
  return app::shell::Real(calc::CantidadEnAlmacen(ctx_, articulo));
}

double TEditorEpi::Existencias() const { return Datos.almacen ? ExistenciasArticulo(Datos.equipo) : 0; }

QString TEditorEpi::AvisoDuplicado() const {
  // When editing without changing the item, the line itself would match the query and warn about
  // its own existence.
  if (Datos.equipo <= 0 || (modo_ == TModoEpi::Editar && Datos.equipo == abierto_.equipo)) return {};
  TConsulta q(ctx_, TBase::Principal,
              {"Select Codigo Into Memory DbDuplicado from DatosEpi",
               "Where Personal = :p and Cod_Equipo = :e and Descont_Alma = :a"});
  q.Param("p").SetAsInteger(persona_.codigo);
  q.Param("e").SetAsInteger(Datos.equipo);
  // The origin is part of the match, because the same number can be one item in EquiposEpi and
  // another in the warehouse.
  q.Param("a").SetAsBoolean(Datos.almacen);
  q.Abrir();
  if (q.q().IsEmpty()) return {};
  return QStringLiteral("El E.P.I. \"") + Datos.nombre.left(40) + QStringLiteral("\" ya está asignado a ") +
         persona_.nombre +
         (modo_ == TModoEpi::Anadir ? QStringLiteral(". Si está caducado debe renovarlo.") : QStringLiteral("."));
}

catalogos::TImportesEpi TEditorEpi::Importes() const {
  return catalogos::CalcularImportesEpi(Importe(), TasaPorCodigo(ctx_, "Descuentos", "DESCUENTO", Datos.tipo_descuento),
                                        TasaPorCodigo(ctx_, "Impuestos", "IMPUESTOS", Datos.tipo_impuesto));
}

QDate TEditorEpi::Caducidad() const { return FechaCaducaEpi(Datos.entrega, Datos.vida, Datos.tiempo); }

bool TEditorEpi::PuedeAceptar() const {
  switch (modo_) {
    case TModoEpi::Anadir: return Datos.entrega.isValid() && Datos.equipo > 0 && !Datos.nombre.isEmpty();
    case TModoEpi::Editar: return HayCambios() && Datos.equipo > 0;
    case TModoEpi::Eliminar: return true;
    case TModoEpi::Renovar: return Datos.equipo > 0;
  }
  return false;
}

QString TEditorEpi::ComprobarCantidad() const {
  if (!Datos.almacen || modo_ == TModoEpi::Eliminar) return {};
  // What the line takes from the article now: the increase on the same
  // article, the whole quantity on a new one.
  const bool mismo = modo_ == TModoEpi::Editar && abierto_.almacen && abierto_.equipo == Datos.equipo;
  // Raising a line from 5 to 8 takes 3, so a stock of 2 refuses it and a stock of 3 allows it.
  // Lowering it from 5 to 4 gives -1, and the check on toma > 0 then skips the stock, even if that
  // is negative.
  const double toma = mismo ? Datos.cantidad - abierto_.cantidad : Datos.cantidad;
  if (toma > 0 && toma > ExistenciasArticulo(Datos.equipo)) return QString::fromUtf8(kMayorQueExistencias);
  // Catches what the stock check lets through: a quantity of 0 or less takes nothing from the
  // warehouse. It applies to warehouse items only, given the return at the top.
  if (Datos.cantidad <= 0) return QStringLiteral("La Cantidad debe mayor de 0");
  return {};
}

void TEditorEpi::EscribirLinea(bool nueva) {
  TTabla t(ctx_, TBase::Principal, "DatosEpi");
  if (nueva) {
    t->Append();
  } else {
    if (!t->Locate("CODIGO", linea_)) throw std::runtime_error("DatosEpi " + std::to_string(linea_) + " no longer exists");
    t->Edit();
  }
  auto texto = [&](const char* campo, const QString& valor) { kit::PonerTextoCampo(t.Campo(campo), valor); };
  const TLineaEpi& d = Datos;
  kit::PonerFechaCampo(t.Campo("FECHAENTREGA"), d.entrega);
  // The expiry is always worked out again from delivery, life and unit, so the stored date cannot
  // drift from them. Without a valid delivery date or unit it is the day zero.
  t.Campo("FECHACADUCA").SetAsFloat(calc::DiaMotor(Caducidad()));
  t.Campo("DESCONT_ALMA").SetAsBoolean(d.almacen);
  t.Campo("COD_EQUIPO").SetAsInteger(d.equipo);
  texto("S_EQUIPO", d.nombre);
  texto("REFERENCIA", d.referencia);
  texto("TIPO", d.tipo);
  texto("MEDIDA", d.medida);
  texto("COD_BARRAS", d.cod_barras);
  texto("NOTAS", d.notas);
  t.Campo("GRUPO_REPU").SetAsInteger(d.grupo);
  texto("S_GRUPO_REPU", d.s_grupo);
  t.Campo("PROVEEDOR").SetAsInteger(d.proveedor);
  texto("S_PROVEEDOR", d.s_proveedor);
  t.Campo("VIDA").SetAsInteger(d.vida);
  texto("TIEMPO", d.tiempo);
  texto("S_VIDA", TextoVidaGuardado(d.vida, d.tiempo));
  t.Campo("CANTIDAD").SetAsFloat(d.cantidad);
  t.Campo("PRECIO").SetAsFloat(d.precio);
  t.Campo("TIPO_DESCUENTO").SetAsInteger(d.tipo_descuento);
  t.Campo("TIPO_IMPUESTO").SetAsInteger(d.tipo_impuesto);
  const catalogos::TImportesEpi importes = Importes();
  // The amounts are stored with the line as they are on saving, using the rates read at this
  // moment; a later change of rate does not reach lines already saved.
  t.Campo("IMPORTE").SetAsFloat(Importe());
  t.Campo("DESCUENTO").SetAsFloat(importes.descuento);
  t.Campo("BASE_IMPONIBLE").SetAsFloat(importes.base);
  t.Campo("IMPUESTOS").SetAsFloat(importes.impuestos);
  t.Campo("TOTAL").SetAsFloat(importes.total);
  const TPersonaEpi& p = persona_;
  t.Campo("PERSONAL").SetAsInteger(p.codigo);
  texto("S_PERSONAL", p.nombre);
  t.Campo("EMPRESA").SetAsInteger(p.empresa);
  texto("S_EMPRESA", p.s_empresa);
  texto("NIF", p.nif);
  texto("PASAPORTE", p.pasaporte);
  texto("PER_RESIDENCIA", p.per_residencia);
  t.Campo("CARGO").SetAsInteger(p.cargo);
  texto("S_CARGO", p.s_cargo);
  texto("ESTADO_PERSONA", p.estado.left(1));
  const char* accion = modo_ == TModoEpi::Anadir ? "A" : modo_ == TModoEpi::Renovar ? "R" : "M";
  t.Campo("ACCION").SetAsString(accion);
  // Only an edit has previous values; they are those of abierto_, not of the row just located.
  if (modo_ == TModoEpi::Editar) {
    t.Campo("COD_ARTICULO_OLD").SetAsInteger(abierto_.equipo);
    t.Campo("CANTIDAD_OLD").SetAsFloat(abierto_.cantidad);
  }
  t.Campo("fPRUEBA").SetAsBoolean(calc::ValorDatosPrueba());
  t->Post();
  // The line's code is the one its post gave it.
  if (nueva) linea_ = calc::Entero(t.Campo("CODIGO"));
}

bool TEditorEpi::Aceptar() {
  using common::TipoMensaje;
  if (modo_ == TModoEpi::Eliminar) {
    if (!common::MostrarPregunta("Eliminar Registro", "¿Desea ELIMINAR el registro actual?", true,
                                 common::BotonesPregunta::SiNo, TipoMensaje::Confirmacion)) {
      return false;
    }
  } else if (!PuedeAceptar()) {
    return false;
  }
  // Runs before any unit of work is opened, so a refusal here leaves nothing to undo.
  if (const QString aviso = ComprobarCantidad(); !aviso.isEmpty()) {
    common::MostrarMensaje("Atención", aviso, TipoMensaje::Error);
    return false;
  }
  // EscribirLinea puts the new code in linea_ before the work is confirmed. Both handlers restore
  // this value, so that a failed save does not leave the editor pointing to a line that was not
  // kept.
  const int linea_antes = linea_;
  auto paso = [this](const char* nombre) {
    if (Paso) Paso(nombre);
  };
  try {
    calc::TUnidadTrabajo local(ctx_, TBase::Local);
    calc::TUnidadTrabajo uow(ctx_);
    const bool nueva = modo_ == TModoEpi::Anadir || modo_ == TModoEpi::Renovar;
    calc::TEdicionDocumento edicion(ctx_, TipoDocumentoEpi(), linea_, nueva);
    edicion.TrasPasoStock = [&] { paso("stock"); };
    switch (modo_) {
      case TModoEpi::Anadir:
      case TModoEpi::Renovar:
        // The line is written first because its code exists only after the post, and both the
        // document and the stock note need that code.
        EscribirLinea(true);
        edicion.FijarDocumento(linea_);
        edicion.AnotarLinea(LineasEpi(), linea_, calc::TAccionLinea::Anadir);
        break;
      case TModoEpi::Editar:
        // Noted before the row is overwritten, and with the item and quantity as opened, so that
        // the movement can be worked out from the old values to the new ones.
        edicion.AnotarLinea(LineasEpi(), linea_, calc::TAccionLinea::Modificar, false, abierto_.equipo,
                            abierto_.cantidad);
        EscribirLinea(false);
        break;
      case TModoEpi::Eliminar: {
        // Noted while the row still exists; the delete comes after it.
        edicion.AnotarLinea(LineasEpi(), linea_, calc::TAccionLinea::Eliminar);
        TConsulta borrar(ctx_, TBase::Principal, {"Delete from DatosEpi", "Where Codigo = :CodEpi"});
        borrar.Param("CodEpi").SetAsInteger(linea_);
        // Anything but exactly one row deleted means the line has gone meanwhile, and throwing
        // abandons the stock note made for it.
        if (borrar.Ejecutar() != 1) throw std::runtime_error("DatosEpi " + std::to_string(linea_) + " is gone");
        break;
      }
    }
    paso("linea");
    edicion.Aceptar();
    if (modo_ == TModoEpi::Eliminar) {
      BorrarAviso(ctx_, linea_);
    } else {
      calc::CaducidadEpi(ctx_, linea_, true);
    }
    // Adding stages the receipt without asking. A renewal leaves it to
    // TCaducaEpi::PrepararActaRenovacion, which asks the user first.
    if (modo_ == TModoEpi::Anadir) AnotarActaEntregaEpi(ctx_, linea_);
    if (modo_ == TModoEpi::Renovar) {
      paso("historico");
      // The expired line leaves only after its replacement is written. If it cannot be moved, the
      // exception skips both confirmations, so the new line is not confirmed beside the old one.
      if (!MoverLineaAHistorico(ctx_, caducada_)) {
        throw std::runtime_error("DatosEpi " + std::to_string(caducada_) + " no longer exists");
      }
    }
    // The main database is confirmed first: if that throws, the receipt row in the local one is
    // not confirmed either.
    uow.Confirmar();
    local.Confirmar();
  } catch (const calc::EErrorAceptar& e) {
    linea_ = linea_antes;
    // Matches the cause by its beginning, so text added after it does not matter. Stock can fall
    // between ComprobarCantidad and this point, and the user then sees the same message as in the
    // early check.
    if (e.Causa().rfind(kMayorQueExistencias, 0) == 0) {
      common::MostrarMensaje("Atención", QString::fromUtf8(kMayorQueExistencias), TipoMensaje::Error);
    } else {
      common::tExcepcion::Procesar(std::make_exception_ptr(std::runtime_error(e.Causa())), TextoError(modo_));
    }
    return false;
  } catch (...) {
    linea_ = linea_antes;
    common::tExcepcion::Procesar(std::current_exception(), TextoError(modo_));
    return false;
  }
  guardado_ = true;
  // The saved values become the new snapshot, so a second edit in the same window counts its stock
  // difference from them: saved as 8 and raised to 9, it takes 1.
  abierto_ = Datos;
  return true;
}

bool TEditorEpi::Continuar() {
  // The mode changes before accepting and stays so after a refusal. On success Abrir empties the
  // form for another line of the same person, with linea_ back at 0 and the family kept.
  modo_ = TModoEpi::Anadir;
  if (!Aceptar()) return false;
  Abrir();
  return true;
}

}  // namespace ppe
