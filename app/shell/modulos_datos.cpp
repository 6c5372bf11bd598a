/*
 * Turns the schema into live table components. The TBasesDatos constructor names the sessions and
 * databases, has TModuloDatos::Anadir build one closed table per definition, and then adds the
 * lookup fields in a second pass, since a lookup may point at a table built later. Callers then
 * find tables and data sources by name. Folders, the remote database and the password are set
 * separately before tables are opened, and closing goes through the tables first and their
 * database after.
 */
#include "app/shell/modulos_datos.h"

#include <stdexcept>

#include "engine/files/text/codepage.h"

namespace app::shell {
namespace {

engine::TFieldType TipoCampo(schema::TFieldType tipo) {
  using S = schema::TFieldType;
  using E = engine::TFieldType;
  switch (tipo) {
    case S::String: return E::ftString;
    case S::SmallInt: return E::ftSmallint;
    case S::Integer: return E::ftInteger;
    case S::AutoInc: return E::ftAutoInc;
    case S::Float: return E::ftFloat;
    case S::Money: return E::ftCurrency;
    case S::Boolean: return E::ftBoolean;
    case S::Date: return E::ftDate;
    case S::Time: return E::ftTime;
    case S::DateTime: return E::ftDateTime;
    case S::Memo: return E::ftMemo;
    case S::Graphic: return E::ftGraphic;
    case S::Blob: return E::ftBlob;
  }
  return E::ftUnknown;
}

engine::TAlignment Alineacion(schema::TAlignment a) {
  switch (a) {
    case schema::TAlignment::Right: return engine::TAlignment::taRightJustify;
    case schema::TAlignment::Center: return engine::TAlignment::taCenter;
    default: return engine::TAlignment::taLeftJustify;
  }
}

// Empty schema texts are skipped, so the field keeps its own default. A size is passed for strings
// alone: a String of 30 gives 30, an Integer gives 0.
void AnadirCampos(engine::TEngineTable& tabla, const schema::TTableDef& def) {
  for (const schema::TFieldDef& campo : def.fields) {
    engine::TField& f = tabla.AddField(campo.name, TipoCampo(campo.type),
                                       campo.type == schema::TFieldType::String ? campo.size : 0);
    if (!campo.label.empty()) f.SetDisplayLabel(engine::Utf8ToAnsi(campo.label));
    if (!campo.display_format.empty()) f.SetDisplayFormat(campo.display_format);
    if (!campo.edit_mask.empty()) f.SetEditMask(campo.edit_mask);
    if (campo.alignment != schema::TAlignment::Default) f.SetAlignment(Alineacion(campo.alignment));
  }
  for (const schema::TVirtualFieldDef& campo : def.virtual_fields) {
    const int size = campo.type == schema::TFieldType::String ? campo.size : 0;
    if (campo.kind == schema::TVirtualFieldDef::TKind::Calculated)
      tabla.AddField(campo.name, TipoCampo(campo.type), size, engine::TFieldKind::fkCalculated);
    // Lookups are added once every component exists (TBasesDatos).
  }
}

}  // namespace

void TModuloDatos::Anadir(const schema::TTableDef& def, std::string_view sesion, std::string_view base) {
  TComponenteTabla c;
  // The definition is pointed at, not copied, so it must outlive the module.
  c.Definicion = &def;
  c.Tabla = std::make_unique<engine::TEngineTable>();
  c.Tabla->SetName(def.ComponentName());
  c.Tabla->SetSessionName(sesion);
  c.Tabla->SetDatabaseName(base);
  c.Tabla->SetTableName(def.name);
  AnadirCampos(*c.Tabla, def);
  // The parameter row is edited through DsConfig, the one source that
  // switches to edit by itself.
  c.NombreFuente = def.data_source.empty() && schema::SameName(def.name, "Config") ? "DsConfig" : def.data_source;
  if (!c.NombreFuente.empty()) {
    c.Fuente = std::make_unique<engine::TDataSource>(c.Tabla.get());
    c.Fuente->AutoEdit = schema::SameName(c.NombreFuente, "DsConfig");
  }
  // Moving the component moves the pointers and not the table or source, so addresses handed out
  // stay valid while more components are added.
  componentes_.push_back(std::move(c));
}

// The first match in the order of adding wins; null means that there is none.
engine::TEngineTable* TModuloDatos::BuscarTabla(std::string_view componente) const {
  for (const auto& c : componentes_)
    if (schema::SameName(c.Definicion->ComponentName(), componente)) return c.Tabla.get();
  return nullptr;
}

engine::TEngineTable& TModuloDatos::Tabla(std::string_view componente) const {
  if (auto* t = BuscarTabla(componente)) return *t;
  throw std::out_of_range(nombre_ + ": no hay componente " + std::string(componente));
}

engine::TDataSource* TModuloDatos::BuscarFuente(std::string_view nombre) const {
  for (const auto& c : componentes_)
    if (c.Fuente && schema::SameName(c.NombreFuente, nombre)) return c.Fuente.get();
  return nullptr;
}

engine::TEngineTable* TModuloDatos::TablaDeNombre(std::string_view tabla) const {
  for (const auto& c : componentes_)
    if (schema::SameName(c.Definicion->name, tabla)) return c.Tabla.get();
  return nullptr;
}

// Compares addresses, so a table object of another module with the same name gives null.
const schema::TTableDef* TModuloDatos::Definicion(const engine::TEngineTable& tabla) const {
  for (const auto& c : componentes_)
    if (c.Tabla.get() == &tabla) return c.Definicion;
  return nullptr;
}

void TModuloDatos::CerrarTablas() {
  for (auto& c : componentes_) c.Tabla->Close();
}

// ---------------------------------------------------------------- TBasesDatos

TBasesDatos::TBasesDatos(TNombresBases nombres) : nombres_(std::move(nombres)) {
  SesionBd.SetSessionName(nombres_.Sesion);
  SesionBdLocal.SetSessionName(nombres_.SesionLocal);
  DbMaestro.SetSessionName(nombres_.Sesion);
  DbMaestro.SetDatabaseName(nombres_.Base);
  DbMaestroLocal.SetSessionName(nombres_.SesionLocal);
  DbMaestroLocal.SetDatabaseName(nombres_.BaseLocal);

  // The database kind is tested first, so a local table goes to FormDatosLocal whatever module its
  // definition names. A main table with a module other than TFormDatos1 lands in FormDatos.
  for (const schema::TTableDef& def : schema::AllTables()) {
    if (def.database == schema::TDatabaseKind::Local) {
      FormDatosLocal.Anadir(def, nombres_.SesionLocal, nombres_.BaseLocal);
    } else if (def.data_module == "TFormDatos1") {
      FormDatos1.Anadir(def, nombres_.Sesion, nombres_.Base);
    } else {
      FormDatos.Anadir(def, nombres_.Sesion, nombres_.Base);
    }
  }
  // Lookup fields read the catalogue table of their own database.
  for (TModuloDatos* modulo : {&FormDatos, &FormDatos1, &FormDatosLocal}) {
    const bool local = modulo == &FormDatosLocal;
    for (const TComponenteTabla& c : modulo->Componentes()) {
      for (const schema::TVirtualFieldDef& campo : c.Definicion->virtual_fields) {
        if (campo.kind != schema::TVirtualFieldDef::TKind::Lookup) continue;
        engine::TEngineTable* destino = nullptr;
        // The first module that has the table is kept: FormDatosLocal and then FormDatos for a
        // local lookup, FormDatos and then FormDatos1 for a main one.
        for (TModuloDatos* m : local ? std::vector<TModuloDatos*>{&FormDatosLocal, &FormDatos}
                                     : std::vector<TModuloDatos*>{&FormDatos, &FormDatos1})
          if (destino == nullptr) destino = m->TablaDeNombre(campo.lookup_table);
        engine::TLookupSpec spec{destino, campo.key_field, campo.lookup_key, campo.result_field};
        const int size = campo.type == schema::TFieldType::String ? campo.size : 0;
        c.Tabla->AddLookupField(campo.name, TipoCampo(campo.type), size, spec);
      }
    }
  }
  // Display formats of the data module's fields the table's definition
  // leaves out (the vehicle list's counters).
  const struct {
    const char* componente;
    const char* campo;
    const char* formato;
  } formatos[] = {{"TblMatriculas", "KILOMETROS", "###,###,###"}, {"TblMatriculas", "TOTAL_HORAS", "###,##0.00"}};
  // Only an empty format is filled in, so one given by the schema wins; a missing table or field
  // is passed over.
  for (const auto& f : formatos)
    if (engine::TEngineTable* tabla = BuscarTabla(f.componente))
      if (engine::TField* campo = tabla->FindField(f.campo); campo != nullptr && campo->DisplayFormat().empty())
        campo->SetDisplayFormat(f.formato);
}

TBasesDatos::~TBasesDatos() {
  for (TModuloDatos* m : {&FormDatos, &FormDatos1, &FormDatosLocal}) {
    // Each module has its own try, so a failure in one still lets the next be closed. An exception
    // leaving a destructor would end the program.
    try {
      m->CerrarTablas();
    } catch (...) {
      // A lost server cannot stop the program from ending.
    }
  }
}

// FormDatos comes first, so it wins if both modules hold a component of that name. Local tables
// are not searched; TablaLocal is for those.
engine::TEngineTable* TBasesDatos::BuscarTabla(std::string_view componente) const {
  if (auto* t = FormDatos.BuscarTabla(componente)) return t;
  return FormDatos1.BuscarTabla(componente);
}

engine::TEngineTable& TBasesDatos::Tabla(std::string_view componente) const {
  if (auto* t = BuscarTabla(componente)) return *t;
  throw std::out_of_range("no hay componente " + std::string(componente));
}

engine::TEngineTable& TBasesDatos::TablaLocal(std::string_view componente) const {
  return FormDatosLocal.Tabla(componente);
}

// Takes the table's name and not the component's: Combustible, not TblCombus.
engine::TEngineTable& TBasesDatos::TablaPrincipal(std::string_view tabla) const {
  if (auto* t = FormDatos.TablaDeNombre(tabla)) return *t;
  if (auto* t = FormDatos1.TablaDeNombre(tabla)) return *t;
  throw std::out_of_range("no hay tabla " + std::string(tabla));
}

// A definition with no component in either module is left out, so no null pointer is returned in
// the list.
std::vector<engine::TEngineTable*> TBasesDatos::TablasPrincipales() const {
  std::vector<engine::TEngineTable*> tablas;
  for (const schema::TTableDef* def : schema::TablesOf(schema::TDatabaseKind::Main))
    if (auto* t = BuscarTabla(def->ComponentName())) tablas.push_back(t);
  return tablas;
}

// The database is closed before it is pointed elsewhere. The remote name must be emptied, since
// BaseServida takes any non-empty one as a served database.
void TBasesDatos::UsarCarpetaPrincipal(const std::string& carpeta) {
  DbMaestro.Close();
  DbMaestro.SetRemoteDatabase("");
  DbMaestro.SetDirectory(carpeta);
}

// The reverse switch: the folder is emptied and the remote name set, so just one of the two is
// filled.
void TBasesDatos::UsarBaseRemota() {
  DbMaestro.Close();
  DbMaestro.SetDirectory("");
  DbMaestro.SetRemoteDatabase(kBaseRemota);
}

void TBasesDatos::UsarCarpetaLocal(const std::string& carpeta) {
  DbMaestroLocal.Close();
  DbMaestroLocal.SetDirectory(carpeta);
}

void TBasesDatos::RegistrarPassword(const std::string& password) {
  SesionBd.AddPassword(password);
  SesionBdLocal.AddPassword(password);
  // The structure upgrade and the table maintenance windows open the files
  // of a folder on the default session.
  engine::TEngineSession::Default().AddPassword(password);
}

// Both modules share DbMaestro, so the tables of both close before it does.
void TBasesDatos::CerrarTablasDatos() {
  FormDatos.CerrarTablas();
  FormDatos1.CerrarTablas();
  DbMaestro.Close();
}

void TBasesDatos::CerrarTablasLocales() {
  FormDatosLocal.CerrarTablas();
  DbMaestroLocal.Close();
}

}  // namespace app::shell
