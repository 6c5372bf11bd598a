// The data modules of the fleet program: TFormDatos and TFormDatos1 on the
// main database (session "SesionBd", database "Maestro", served remotely as
// "DbGarvento") and TFormDatosLocal on the workstation's local database
// (session "SesionBdLocal", database "MaestroLocal", folder DatosLocales).
//
// Every table of the schema becomes one TEngineTable in the module its
// definition names, found by its component name (TTableDef::ComponentName,
// "Tbl" + table name unless irregular), with a TDataSource where the
// definition names one (AutoEdit off, except DsConfig). Each table carries
// its stored fields with their labels, display formats and edit masks, then
// its calculated and lookup fields. A lookup reads its catalogue table
// component of the same database; while that table is closed the lookup
// reads NULL (0).
//
// Tables stay closed until a caller opens them (abrir_tablas.h). The
// dataset events (AfterScroll, OnCalcFields, OnEditError ...) are the
// handler slots: the shell and the list services assign them; bulk work
// suspends them with TEventosSuspendidos (eventos_suspendidos.h).
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/sql/datasets/data_source.h"
#include "engine/sql/datasets/engine_database.h"
#include "engine/sql/datasets/engine_session.h"
#include "engine/sql/datasets/engine_table.h"
#include "schema/schema.h"

namespace app::shell {

inline constexpr std::string_view kSesionBd = "SesionBd";
inline constexpr std::string_view kSesionBdLocal = "SesionBdLocal";
inline constexpr std::string_view kMaestro = "Maestro";
inline constexpr std::string_view kMaestroLocal = "MaestroLocal";
inline constexpr std::string_view kBaseRemota = "DbGarvento";

// One table of a data module.
struct TComponenteTabla {
  const schema::TTableDef* Definicion = nullptr;
  std::unique_ptr<engine::TEngineTable> Tabla;
  std::unique_ptr<engine::TDataSource> Fuente;  // null when the module has none
  std::string NombreFuente;
};

class TModuloDatos {
 public:
  explicit TModuloDatos(std::string nombre) : nombre_(std::move(nombre)) {}
  const std::string& Nombre() const { return nombre_; }

  // Adds the component of `tabla` on that session and database (closed).
  void Anadir(const schema::TTableDef& tabla, std::string_view sesion, std::string_view base);

  // By component name, letter case ignored; std::out_of_range naming the
  // component when the module has none.
  engine::TEngineTable& Tabla(std::string_view componente) const;
  engine::TEngineTable* BuscarTabla(std::string_view componente) const;
  // By data-source name ("DsMatriculas").
  engine::TDataSource* BuscarFuente(std::string_view nombre) const;
  // The component of a table name ("Combustible" -> TblCombus), or null.
  engine::TEngineTable* TablaDeNombre(std::string_view tabla) const;
  const schema::TTableDef* Definicion(const engine::TEngineTable& tabla) const;

  const std::vector<TComponenteTabla>& Componentes() const { return componentes_; }
  // Closes every open table (pending edits dropped).
  void CerrarTablas();

 private:
  std::string nombre_;
  std::vector<TComponenteTabla> componentes_;
};

// Names of the sessions and databases; tests use other session names for a
// second workstation in the same process.
struct TNombresBases {
  std::string Sesion{kSesionBd};
  std::string SesionLocal{kSesionBdLocal};
  std::string Base{kMaestro};
  std::string BaseLocal{kMaestroLocal};
};

// The sessions, databases and the three data modules, built from the schema.
class TBasesDatos {
 public:
  explicit TBasesDatos(TNombresBases nombres = {});
  ~TBasesDatos();
  TBasesDatos(const TBasesDatos&) = delete;
  TBasesDatos& operator=(const TBasesDatos&) = delete;

  const TNombresBases& Nombres() const { return nombres_; }

  // Declared first: destroyed last, after every table on them.
  engine::TEngineSession SesionBd;
  engine::TEngineSession SesionBdLocal;
  engine::TEngineDatabase DbMaestro;
  engine::TEngineDatabase DbMaestroLocal;

  TModuloDatos FormDatos{"TFormDatos"};
  TModuloDatos FormDatos1{"TFormDatos1"};
  TModuloDatos FormDatosLocal{"TFormDatosLocal"};

  // A component of the main database (TFormDatos, then TFormDatos1).
  engine::TEngineTable& Tabla(std::string_view componente) const;
  engine::TEngineTable* BuscarTabla(std::string_view componente) const;
  // A component of the local database.
  engine::TEngineTable& TablaLocal(std::string_view componente) const;
  // The component of a main-database table by its table name.
  engine::TEngineTable& TablaPrincipal(std::string_view tabla) const;
  // Every table of the main database, both modules, schema order.
  std::vector<engine::TEngineTable*> TablasPrincipales() const;

  // Main database: a local folder (tests, single workstation) or the
  // remote database "DbGarvento" of a remote session.
  void UsarCarpetaPrincipal(const std::string& carpeta);
  void UsarBaseRemota();
  // The main database is the server's "DbGarvento", not a folder.
  bool BaseServida() const { return !DbMaestro.RemoteDatabase().empty(); }
  // Local database folder (DatosLocales).
  void UsarCarpetaLocal(const std::string& carpeta);
  // The table password on both sessions (kept across Close and Open), and
  // on the default session the folder windows work on.
  void RegistrarPassword(const std::string& password);

  // Closes every table, then the databases; the sessions stay as they are.
  void CerrarTablasDatos();
  void CerrarTablasLocales();

 private:
  TNombresBases nombres_;
};

}  // namespace app::shell
