/*
 * Edits a protective-equipment item whose supplier lives in members until the save, while its
 * discount and tax codes go into the row at once. TrasMostrar loads the supplier and then
 * remembers the texts again. Amounts are derived from the price and the two codes each time Texto
 * or Importes is called, and PrepararPost stores their final values with the supplier and the life
 * text. Continuar reuses Aceptar with a flag that keeps the window open, then shows the editor
 * again in add mode.
 */
#include "app/catalogues/editor_equipos_epi.h"

#include "app/calc/calc_datos.h"
#include "common/controles_fecha.h"

namespace catalogos {

// Rates are percentages, and tax is charged on the price after discount. A price of 200 with 10
// and 21 gives a discount of 20, a base of 180, tax of 37.8 and a total of 217.8. Nothing is
// rounded here.
TImportesEpi CalcularImportesEpi(double precio, double tasa_descuento, double tasa_impuesto) {
  TImportesEpi r;
  r.descuento = precio * tasa_descuento / 100;
  r.base = precio - r.descuento;
  r.impuestos = r.base * tasa_impuesto / 100;
  r.total = r.base + r.impuestos;
  return r;
}

QString TextoVida(int vida, const QString& tiempo) {
  const QString n = QString::number(vida);
  if (tiempo == "A") return n + QStringLiteral(" AÑOS");
  if (tiempo == "M") return n + QStringLiteral(" MESES");
  if (tiempo == "D") return n + QStringLiteral(" DÍAS");
  return {};
}

TEditorEquiposEpi::TEditorEquiposEpi(const calc::CalcContext& ctx, engine::TEngineTable& tabla)
    : TEditorCatalogo(ctx, Catalogo(TCatalogo::EquiposEpi), tabla) {}

// codigo names the item's field that holds the rate's code, while tabla and campo say where the
// rate is kept. A null or zero code, or one whose row no longer exists, gives 0, so the amounts
// come out without that discount or tax.
double TEditorEquiposEpi::Tasa(const char* tabla, const char* campo, const char* codigo) const {
  const engine::TField* f = tabla_.Active() ? tabla_.FindField(codigo) : nullptr;
  if (f == nullptr || f->IsNull() || f->AsInteger() <= 0) return 0;
  calc::TConsulta q(ctx_, calc::TBase::Principal,
                    {std::string("Select ") + campo + " From " + tabla + " Where Codigo = :Codigo"});
  q.Param("Codigo").SetAsInteger(f->AsInteger());
  engine::TEngineQuery& r = q.Abrir();
  return r.Eof() ? 0 : calc::Numero(r.FieldByName(campo));
}

TImportesEpi TEditorEquiposEpi::Importes() const {
  const double precio = tabla_.Active() ? calc::Numero(tabla_.FieldByName("PRECIO")) : 0;
  return CalcularImportesEpi(precio, Tasa("Descuentos", "DESCUENTO", "TIPO_DESCUENTO"),
                             Tasa("Impuestos", "IMPUESTOS", "TIPO_IMPUESTO"));
}

QString TEditorEquiposEpi::Texto(const std::string& campo) const {
  auto tasa = [&](const char* tabla, const char* nombre, const char* codigo) {
    const engine::TField& f = tabla_.FieldByName(codigo);
    // A null code shows nothing, whereas the 0 written by QuitarDescuento or QuitarImpuesto shows
    // "0,00".
    if (f.IsNull()) return QString();
    const double valor = Tasa(tabla, nombre, codigo);
    return valor > 0 ? common::FormatearImporte(valor) : QStringLiteral("0,00");
  };
  if (campo == "S_PROVEEDOR") return nombre_proveedor_;
  if (!tabla_.Active()) return {};
  if (campo == "TipoDescuento") return tasa("Descuentos", "DESCUENTO", "TIPO_DESCUENTO");
  if (campo == "TipoImpuesto") return tasa("Impuestos", "IMPUESTOS", "TIPO_IMPUESTO");
  if (campo == "SVida") {
    const engine::TField& vida = tabla_.FieldByName("VIDA");
    return vida.IsNull() ? QString() : TextoVida(vida.AsInteger(), calc::Texto(tabla_.FieldByName("TIEMPO")));
  }
  // Computed from the current price and codes, not read from the stored columns, so the amounts
  // follow the typing before anything is saved.
  const TImportesEpi i = Importes();
  if (campo == "IDescuento") return common::FormatearImporte(i.descuento);
  if (campo == "BaseImponible") return common::FormatearImporte(i.base);
  if (campo == "TotImpuestos") return common::FormatearImporte(i.impuestos);
  if (campo == "TotImporte") return common::FormatearImporte(i.total);
  return TEditorCatalogo::Texto(campo);
}

void TEditorEquiposEpi::TrasMostrar() {
  continuar_ = false;
  proveedor_ = 0;
  nombre_proveedor_.clear();
  if (modo_ == 1) {
    // A new item starts without a supplier, also after "&Continuar".
    ImpuestoDefecto();
    return;
  }
  const engine::TField& codigo = tabla_.FieldByName("PROVEEDOR");
  if (codigo.IsNull() || codigo.AsInteger() <= 0) {
    if (modo_ == 2) Recordar();
    return;
  }
  // If the supplier's row is gone, the code stays 0 and the name empty, and that is what the next
  // save writes.
  if (const std::optional<QString> nombre = NombrePorCodigo(ctx_, "Proveedores", "PROVEEDOR", codigo.AsInteger())) {
    proveedor_ = codigo.AsInteger();
    nombre_proveedor_ = nombre->left(40);
  }
  // Mostrar remembered the texts before the supplier's name was loaded. Without this second pass,
  // a listed S_PROVEEDOR would count as changed as soon as the window opens.
  if (modo_ == 2) Recordar();
}

bool TEditorEquiposEpi::ImpuestoDefecto() {
  const app::shell::TConfig& c = ctx_.Config();
  if (!c.F_Impuestos || c.Impuestos <= 0) return false;
  if (tabla_.State() != engine::TDataSetState::dsInsert && tabla_.State() != engine::TDataSetState::dsEdit) {
    return false;
  }
  // The configured code is used only if its tax row still exists. It then replaces whatever tax
  // code the item already had.
  if (!NombrePorCodigo(ctx_, "Impuestos", "IMPUESTOS", c.Impuestos)) return false;
  tabla_.FieldByName("TIPO_IMPUESTO").SetAsInteger(c.Impuestos);
  return true;
}

bool TEditorEquiposEpi::PuedeAnadir() const {
  // One of the three is enough, so an item can be added without a name.
  return !TEditorCatalogo::Texto("EQUIPO").isEmpty() || !TEditorCatalogo::Texto("VIDA").isEmpty() ||
         !TEditorCatalogo::Texto("TIEMPO").isEmpty();
}

void TEditorEquiposEpi::ElegirProveedor(int codigo) {
  if (modo_ != 1 && modo_ != 2) return;
  const std::optional<QString> nombre = NombrePorCodigo(ctx_, "Proveedores", "PROVEEDOR", codigo);
  // An unknown code keeps the previous supplier. The choice stays in the members, so the row's
  // PROVEEDOR changes only in PrepararPost.
  if (!nombre) return;
  proveedor_ = codigo;
  nombre_proveedor_ = nombre->left(40);
  ActualizarBotonAceptar();
}

void TEditorEquiposEpi::QuitarProveedor() {
  if (modo_ != 1 && modo_ != 2) return;
  proveedor_ = 0;
  nombre_proveedor_.clear();
  // The discount goes with its supplier and becomes null here, not the 0 that QuitarDescuento
  // writes.
  tabla_.FieldByName("TIPO_DESCUENTO").Clear();
  ActualizarBotonAceptar();
}

void TEditorEquiposEpi::ElegirDescuento(int codigo) {
  if (modo_ != 1 && modo_ != 2) return;
  tabla_.FieldByName("TIPO_DESCUENTO").SetAsInteger(codigo);
  ActualizarBotonAceptar();
}

void TEditorEquiposEpi::QuitarDescuento() { ElegirDescuento(0); }

void TEditorEquiposEpi::ElegirImpuesto(int codigo) {
  if (modo_ != 1 && modo_ != 2) return;
  tabla_.FieldByName("TIPO_IMPUESTO").SetAsInteger(codigo);
  ActualizarBotonAceptar();
}

void TEditorEquiposEpi::QuitarImpuesto() { ElegirImpuesto(0); }

void TEditorEquiposEpi::SalirNombre() {
  ImpuestoDefecto();
  ActualizarBotonAceptar();
}

void TEditorEquiposEpi::TrasListaTasas(bool impuestos, int codigo_actual, double tasa_actual) {
  // With TipoAnterior at 10, returning from the list on code 4 with rate 15 assigns code 4;
  // returning on a row with rate 10 changes nothing.
  if (modo_ != 2 || tasa_actual == estado_.TipoAnterior || codigo_actual <= 0) return;
  if (impuestos) {
    ElegirImpuesto(codigo_actual);
  } else {
    ElegirDescuento(codigo_actual);
  }
}

void TEditorEquiposEpi::PrepararPost() {
  tabla_.FieldByName("PROVEEDOR").SetAsInteger(proveedor_);
  tabla_.FieldByName("S_PROVEEDOR").SetAsString(calc::Ansi(nombre_proveedor_));
  const TImportesEpi i = Importes();
  // In the item's table DESCUENTO and IMPUESTOS hold amounts of money; the columns of the same
  // names in the rate tables hold percentages.
  tabla_.FieldByName("DESCUENTO").SetAsFloat(i.descuento);
  tabla_.FieldByName("BASE_IMPONIBLE").SetAsFloat(i.base);
  tabla_.FieldByName("IMPUESTOS").SetAsFloat(i.impuestos);
  tabla_.FieldByName("TOTAL").SetAsFloat(i.total);
  const QString vida = Texto("SVida");
  if (vida.isEmpty()) {
    tabla_.FieldByName("S_VIDA").Clear();
  } else {
    tabla_.FieldByName("S_VIDA").SetAsString(calc::Ansi(vida));
  }
  TEditorCatalogo::PrepararPost();
}

bool TEditorEquiposEpi::Continuar() {
  if (!ContinuarHabilitado()) return false;
  continuar_ = true;
  // With continuar_ set, TrasAnadir returns false, so Aceptar gives false after a good save as
  // well as a failed one. The result is ignored and the table's state below tells the two apart.
  Aceptar();
  continuar_ = false;
  // A failed post leaves the item pending in the window.
  if (tabla_.State() != engine::TDataSetState::dsBrowse) return false;
  estado_.ModoEdicion = 1;
  Mostrar();
  return true;
}

}  // namespace catalogos
