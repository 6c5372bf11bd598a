// The personnel list: the saved personnel filter (section "Conductores" of
// DatosLocales\Config.ini), its add, edit and delete actions through the
// person editor, the title sort, and the regeneration of a person's
// driver-document notice rows after an accepted add or edit.
#pragma once

#include <QString>
#include <functional>
#include <string>

#include "app/calc/calc_context.h"
#include "app/catalogues/lista_catalogo.h"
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
  // The filter dialog accepted: saves and applies the criteria.
  void AplicarFiltro(const app::shell::TCriteriosPersonal& criterios);
  // "Eliminar Filtro": any company, state and position.
  void EliminarFiltro();
  // A title click: the order set, saved as "Indice".
  std::string ClickTitulo(const std::string& campo);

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
