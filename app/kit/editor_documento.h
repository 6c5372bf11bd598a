// The editor of a document with lines (a breakdown, an accident, a tyre
// job ...): what every such editor does the same way, whatever the module.
//
// - Opening: the owner is the vehicle or machine the document belongs to. A
//   new document (mode 1) gets its code reserved and a staged-edit session
//   over the kind's line tables; an edited or deleted one (2, 3) is read
//   from the record table first (std::runtime_error when it is gone).
// - The meter reading a new document starts with, by the owner's control:
//   kilometres unless it counts hours only, hours unless it counts
//   kilometres only.
// - Accept in modes 1 and 2 is one transaction of the main database: the
//   module's checks before anything is written, the record posted (a new
//   record under the code the engine gives, the staged rows re-keyed to it
//   when another workstation took the reserved one), its totals over the
//   lines as this session sees them, the stock and issues, the module's
//   steps after the stock, the commit of the staged rows. A failure rolls
//   it all back, keeps the journals and leaves the editor open.
// - Accept in mode 3 asks the kind's question and deletes in one
//   transaction; Cancel asks when something changed and undoes the staged
//   rows; Escape asks to close without saving.
//
// A module declares its record table, staged kind, owner fields and delete
// question, and writes only its own fields, totals and steps.
#pragma once

#include <QDate>
#include <QString>
#include <functional>
#include <initializer_list>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "app/calc/calc_context.h"
#include "app/calc/calc_datos.h"
#include "app/calc/edicion_documento.h"
#include "app/kit/documento_lineas.h"

namespace kit {

// A record's text and date fields as editors write them: the text in the
// tables' code page; a date as the engine's day, cleared when there is none.
void PonerTextoCampo(engine::TField& campo, const QString& valor);
void PonerFechaCampo(engine::TField& campo, const QDate& valor);

struct TDeclaracionEditor {
  std::string tabla;                 // the record table ("Averias")
  const calc::TTipoDocumento* tipo;  // the staged-edit kind of its lines
  std::string campo_propietario;     // the record's and lines' owner field ("MATRICULA")
  std::string campo_texto;           // the lines' owner text ("S_MATRICULA")
  QString pregunta_eliminar;         // asked by Accept in delete mode
  std::string no_encontrado;         // the failure when the record is gone
  calc::TTablasEscritas escritas;    // the tables an Accept writes besides the staged ones
  // Line tables naming the owner under another column (re-keying).
  std::map<std::string, std::string> columnas_propietario = {};
};

// The meter reading of an owner: CONTROL_MANTTO (0 kilometres, 1 hours, 2
// both), its kilometres and total hours.
struct TContador {
  int Control = 0;
  int Kilometros = 0;
  double Horas = 0;
};
// A new document's reading from its owner's, by the owner's control.
void LecturaInicial(const TContador& propietario, int& kilometros, double& horas);

// The name a catalogue row holds in `campo` (a workshop's TALLER ...) by
// its code; none when the catalogue has no such row.
std::optional<QString> NombrePorCodigo(const calc::CalcContext& ctx, const std::string& tabla,
                                       const std::string& campo, int codigo);

class TEditorDocumento : public IDocumentoLineas {
 public:
  ~TEditorDocumento() override;
  TEditorDocumento(const TEditorDocumento&) = delete;
  TEditorDocumento& operator=(const TEditorDocumento&) = delete;

  int Modo() const override { return modo_; }
  int Documento() const override { return codigo_; }
  calc::TEdicionDocumento& Edicion() override { return *edicion_; }
  const calc::TEdicionDocumento& Edicion() const override { return *edicion_; }
  void LineaCambiada() override { lineas_cambiadas_ = true; }
  TPropietario Propietario() const override;

  QString Titulo() const { return titulo_; }
  bool DatosHabilitados() const { return modo_ != 3; }

  // Each returns true when the window closes (accepted for Aceptar).
  bool Aceptar();
  // Asks when something changed; "No" keeps the editor open.
  bool Cancelar();
  // Escape: "¿Desea cerrar el diálogo sin guardar los cambios?".
  bool Escape();
  bool Aceptado() const { return aceptado_; }
  const calc::TTablasEscritas& Escritas() const { return escritas_; }

  // Tests: runs after each named step of Accept and delete, inside the
  // transaction ("registro", "stock", "contadores", "avisos" ...).
  std::function<void(const std::string&)> TrasPaso;

 protected:
  TEditorDocumento(const calc::CalcContext& ctx, int modo, int propietario, int codigo,
                   const TDeclaracionEditor& declaracion);

  // The opening: mode 1 reserves the code, opens the session and runs
  // `nuevo`; modes 2 and 3 read the record, run `leer` with it (which may
  // refuse it by throwing) and open the session.
  void AbrirDocumento(const std::function<void()>& nuevo, const std::function<void(calc::TConsulta&)>& leer);
  // The window's show step around `pasos`: an error is recorded (not shown)
  // with "Error al intentar ... registro." and false returned, the editor
  // left in the state reached.
  bool MostrarDocumento(const std::function<void()>& pasos);
  // Accept's enable rule by mode: a new document when `nuevo`, an edit when
  // `cambios`, a delete always.
  bool HabilitadoPorModo(bool nuevo, bool cambios) const {
    return modo_ == 1 ? nuevo : modo_ == 2 ? cambios : true;
  }
  // Posts the record: appended (mode 1) or edited, `campos` writes its
  // fields; a new record's staged rows follow the code the engine gave.
  // Then `totales` writes the totals on the posted record.
  void GuardarRegistro(const std::function<void(calc::TTabla&)>& campos,
                       const std::function<void(calc::TTabla&)>& totales);
  // The sum of `campos` over the document's lines of the owner in a line
  // table, as this session sees them: committed rows and those it staged;
  // rows another workstation is adding under the same reserved code are
  // not this document's.
  double SumaLineas(const std::string& tabla, std::initializer_list<const char*> campos) const;
  // The line tables' totals written on the record (SumaLineas): TOTAL_MOB
  // the labour lines' TOTAL, TOTAL_MAT the parts', and, where the document
  // has external work, TOTAL_REP_EXT its TOTAL_MOB + TOTAL_MAT. Returns
  // their sum, the document's total.
  double PonerTotalesLineas(calc::TTabla& t, const std::string& mano_obra, const std::string& materiales,
                            const std::string& externa = {}) const;
  // The vehicle's counters from this document's reading, then its next
  // due and notices ("contadores" between the two).
  void ContadoresVehiculo(int control);

  // ---- The module's part
  // Checks before anything is written (false: nothing is).
  virtual bool AntesDeAceptar() { return true; }
  // Writes the record (GuardarRegistro) and whatever goes with it, inside
  // the transaction, before the stock.
  virtual void Guardar() = 0;
  // The steps after the stock ("stock" already told).
  virtual void TrasStock() {}
  // Deletes the stored record; the tables written.
  virtual calc::TTablasEscritas Borrar() = 0;
  // Whether Cancel asks.
  virtual bool HayCambios() const = 0;
  virtual QString TextoPropietario() const = 0;

  void Paso(const std::string& nombre) const {
    if (TrasPaso) TrasPaso(nombre);
  }
  const calc::CalcContext& Ctx() const { return ctx_; }
  int CodigoPropietario() const { return propietario_; }
  bool LineasCambiadas() const { return lineas_cambiadas_; }
  bool HayEdicion() const { return edicion_ != nullptr; }

  calc::CalcContext ctx_;
  int modo_;
  int codigo_;
  QString titulo_;

 private:
  int propietario_;
  const TDeclaracionEditor& declaracion_;
  bool lineas_cambiadas_ = false;
  bool aceptado_ = false;
  calc::TTablasEscritas escritas_;
  std::unique_ptr<calc::TEdicionDocumento> edicion_;
};

}  // namespace kit
