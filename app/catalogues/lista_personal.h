// The personnel list: the saved personnel filter (section "Conductores" of
// DatosLocales\Config.ini) and its filter dialog, its add, edit and delete
// actions through the person editor, the title sort, the text search and
// the typed-initial locate, the window size, and the regeneration of a
// person's driver-document notice rows after an accepted add or edit.
#pragma once

#include <QString>
#include <functional>
#include <string>

#include "app/calc/calc_context.h"
#include "app/catalogues/lista_catalogo.h"
#include "app/catalogues/orden_lista.h"
#include "app/catalogues/personal.h"
#include "app/shell/estado_programa.h"
#include "engine/sql/datasets/engine_table.h"

namespace catalogos {

// The saved filter: every key read with the default 0, so a first start
// filters on "En Activo".
app::shell::TCriteriosPersonal LeerCriteriosPersonal(const QString& ini);
void GuardarCriteriosPersonal(const QString& ini, const app::shell::TCriteriosPersonal& c);
// A company, a position or a state other than "En Activo" (and "any").
bool HayFiltro(const app::shell::TCriteriosPersonal& c);

// The list's window size ("FormWidht", "FormHeight"), never below
// 800 x 600.
TTamanoVentana LeerTamanoPersonal(const QString& ini);
void GuardarTamanoPersonal(const QString& ini, const TTamanoVentana& tamano);

// The list's filter dialog ("Criterios de filtrado"): company, job position
// and working state. It works on a copy of the saved criteria, read again
// at every show; the list takes the copy only when the dialog is accepted,
// so a choice made before Cancel changes nothing.
class TFiltroConductores {
 public:
  explicit TFiltroConductores(const calc::CalcContext& ctx);
  const calc::CalcContext& Contexto() const { return ctx_; }

  // Every show: not accepted, the saved criteria read again, the saved
  // company and position shown when their rows exist.
  void Mostrar();
  const app::shell::TCriteriosPersonal& Criterios() const { return c_; }
  // What the combo boxes show (empty: nothing, and their clear buttons
  // disabled).
  const QString& EmpresaMostrada() const { return empresa_; }
  const QString& CargoMostrado() const { return cargo_; }
  // The state's radio item: 0, 1, 2, or -1 for none (any state).
  int IndiceSituacion() const { return c_.Estado >= 0 && c_.Estado <= 2 ? c_.Estado : -1; }

  void ElegirEmpresa(int codigo);
  // The Delete key on the combo box, or its clear button.
  void QuitarEmpresa();
  // The position's name (at most 40 characters) goes with it.
  void ElegirCargo(int codigo);
  void QuitarCargo();
  void ElegirSituacion(int indice);
  void Aceptar();

 private:
  const calc::CalcContext& ctx_;
  app::shell::TCriteriosPersonal c_;
  QString empresa_;
  QString cargo_;
};

// Rewrites the notice rows of the person the table stands on: after an
// add (modo 1) the licence, driver card, card download and points; after
// an edit (modo 2) also the CAP and the ADR. A document expiring beyond its
// margin, or without an expiry, loses its row; one within it gets its row
// written (edited in place: notes, flags and sample flag kept) when it has
// a renewal date, or an expiry with a validity. One transaction.
void RegenerarAvisosPersona(const calc::CalcContext& ctx, const engine::TDataSet& persona, int modo);

class TListaPersonal {
 public:
  using Abridor = std::function<void(TEditorPersonal&)>;
  using AbridorFiltro = std::function<void(TFiltroConductores&)>;

  TListaPersonal(const calc::CalcContext& ctx, engine::TEngineTable& tabla);

  engine::TEngineTable& Tabla() { return tabla_; }
  const calc::CalcContext& Contexto() const { return ctx_; }
  // The show step: reads the saved filter and order and applies them.
  void Mostrar();
  bool EliminarFiltroHabilitado() const;
  TAccionesLista Acciones() const;
  QString NumRegistros() const;

  void Anadir(const Abridor& abrir);
  void Editar(const Abridor& abrir);
  void Eliminar(const Abridor& abrir);
  // "Filtro": the filter dialog; accepted, its criteria are saved and
  // applied.
  void Filtro(const AbridorFiltro& abrir);
  void AplicarFiltro(const app::shell::TCriteriosPersonal& criterios);
  // "Eliminar Filtro": any company, state and position.
  void EliminarFiltro();
  // A title click: the order set, saved as "Indice".
  std::string ClickTitulo(const std::string& campo);
  // The grid's hint: how to edit and, under "Filtro aplicado:", the saved
  // filter's company, state and position.
  QString TextoEstado() const;
  // A character typed on the grid: the first person whose name begins with
  // it (letter case as typed); false when none does (the row stays).
  bool LocalizarInicial(const QString& texto);

  TRenombrar Renombrar;
  // After a renamed person: the drivers per vehicle ("ConductorVehi").
  TRefrescarTabla RefrescarTabla;
  // The main window's notices check after an edit or delete.
  std::function<void()> RefrescarAvisos;

 private:
  void Filtrar();
  QString Ini() const;

  const calc::CalcContext& ctx_;
  app::shell::TEstadoPrograma& estado_;
  engine::TEngineTable& tabla_;
};

}  // namespace catalogos
