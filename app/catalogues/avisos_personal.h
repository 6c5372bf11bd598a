// The notice screens of the seven driver documents: for each document a
// list over its notice table (renew, delete, print, sort by title) and the
// renewal editor with the renewal rule.
//
// Renewal: the notice row takes the new renewal date and validity; the
// person (found by the row's COD_CONDUCTOR) takes them too, with the
// document's new expiry; the row is kept (MantenerAviso) while the new
// expiry is still within the document's notice days, else the list
// deletes it. Both rows are written in one transaction. A row whose person
// no longer exists writes nothing to the personnel and is kept.
#pragma once

#include <QDate>
#include <QString>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "app/calc/caducidad_personal.h"
#include "app/calc/calc_context.h"
#include "app/shell/config.h"
#include "engine/sql/datasets/engine_table.h"

namespace catalogos {

using calc::TDocumentoPersonal;

struct TDefinicionAviso {
  TDocumentoPersonal documento;
  std::string tabla;        // "CaducaPerCon"
  std::string fecha;        // the notice row's renewal date
  std::string validez;      // its validity
  std::string caducidad;    // its expiry column
  std::string p_fecha;      // the person's renewal date
  std::string p_validez;    // the person's validity
  std::string p_caducidad;  // the person's stored expiry
  int app::shell::TConfig::*margen;
  QString titulo_lista;     // "Permisos de conducir caducados"
  QString titulo_editor;    // "Renovar Permiso de conducir caducado"
  QString titulo_informe;   // "Caducidad Permisos de Conducir"
  QString accion;           // the main window's action: "Permisos de Conducir"
  QString pregunta;         // delete question text before the name
  QString error_eliminar;   // empty-table caption
  QString texto_vacia;      // empty-table text
  QString unidad;           // the validity's unit label
  bool escape_cierra_lista = false;
  bool comprobar_al_cerrar = true;  // the notices check when the list closes
  bool escape_editor = false;       // Escape in the editor asks "Cerrar diálogo"
  QString grid;                     // the list's grid: "GridConEmpre" ...
  // The grid's columns after "Empresa" and "Conductor": field and title.
  std::vector<std::pair<std::string, QString>> columnas;
};

const TDefinicionAviso& DefinicionAviso(TDocumentoPersonal documento);

// The new expiry of a document renewed on `fecha` with `validez` (years,
// days or months as the document counts it); a null date when the pair
// gives none. The points review also needs the person's points.
QDate NuevaCaducidad(TDocumentoPersonal documento, const QDate& fecha, int validez, int puntos = 1);

// The notice is kept after a renewal: the new expiry is within the margin
// (a null expiry counts as long past, so it is kept too).
bool MantenerTrasRenovar(const QDate& caducidad, const QDate& hoy, int margen);

// The renewal editor on the notice row being renewed (the list has put the
// notice table into edit state on it).
class TRenovacionAviso {
 public:
  TRenovacionAviso(const calc::CalcContext& ctx, TDocumentoPersonal documento, engine::TEngineTable& avisos);
  TRenovacionAviso(const TRenovacionAviso&) = delete;
  TRenovacionAviso& operator=(const TRenovacionAviso&) = delete;

  const TDefinicionAviso& Definicion() const { return def_; }
  QString Titulo() const { return def_.titulo_editor; }
  // The renewal date ("dd/mm/yyyy") and the validity texts.
  QString Fecha() const;
  QString Validez() const;
  bool FijarFecha(const QString& texto);
  bool FijarValidez(const QString& texto);
  bool AceptarHabilitado() const;
  // The information panel: the person and the expiry shown.
  QString Conductor() const;
  QString Caducidad() const;

  // True: the window closes (renewal written).
  bool Aceptar();
  bool Cancelar();
  bool Escape();

 private:
  const calc::CalcContext& ctx_;
  const TDefinicionAviso& def_;
  engine::TEngineTable& avisos_;
};

class TListaAvisos {
 public:
  using Abridor = std::function<void(TRenovacionAviso&)>;

  TListaAvisos(const calc::CalcContext& ctx, TDocumentoPersonal documento, engine::TEngineTable& avisos);

  const TDefinicionAviso& Definicion() const { return def_; }
  const calc::CalcContext& Contexto() const { return ctx_; }
  engine::TEngineTable& Tabla() { return avisos_; }
  QString NumRegistros() const;
  bool RenovarHabilitado() const;

  // Needs the create and the modify right.
  void Renovar(const Abridor& abrir);
  // Needs the delete right; asks first. The person is not touched.
  void Eliminar();
  // A column title clicked: the index it sets (the current one for a
  // column that does not sort).
  std::string ClickTitulo(const std::string& campo);
  // The report's order; false (after "No hay datos para listar") when the
  // list is empty.
  bool PrepararInforme();
  // The list closes: the notices check, for the six lists that run it.
  void Cerrar();

  // The notices check run on close; by default the shared calculations'
  // check (its flags are not kept here: the main window recounts them).
  std::function<void()> ComprobarAvisos;

 private:
  const calc::CalcContext& ctx_;
  const TDefinicionAviso& def_;
  engine::TEngineTable& avisos_;
};

// The main window's notice action: opens the notice table when it is
// closed (by person, the licence notices only for people active or on
// medical leave), runs `mostrar` with the list and closes the table again
// when it opened it.
void AbrirAvisos(const calc::CalcContext& ctx, TDocumentoPersonal documento, engine::TEngineTable& avisos,
                 const std::function<void(TListaAvisos&)>& mostrar);

}  // namespace catalogos
