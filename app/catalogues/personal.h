// The personnel record (Conductores): the person editor's rules as
// functions over dates and values, and the editor controller built on the
// catalogue editor.
//
// The editor works on the current row of the personnel table component:
// it appends the row itself when adding; for an edit the list has put the
// table into edit state. Accept saves the row (company and position as
// chosen in this editor, the state from the state choice, the documents'
// expiries copied from their calculated values, the photo), then brings
// the person's driver-document notices up to date. The person code the
// notices use (CodigoPersonaActual) is the CODIGO the posted row received,
// so two workstations adding at once never mix their people. Deleting a
// person removes the person's seven notice rows, issued protective
// equipment and its notices, and the person, in one transaction.
#pragma once

#include <QDate>
#include <QString>
#include <optional>

#include "app/calc/importes_linea.h"
#include "app/catalogues/editor_catalogo.h"

namespace catalogos {

// ---- Rules ------------------------------------------------------------------

// A period added to a date: months of 30.4375 days and years of 365.25
// days, the fraction of a day dropped.
QDate SumarMeses(const QDate& fecha, int meses);
QDate SumarAnios(const QDate& fecha, int anios);

// The working state: "0" En Activo, "1" Baja Médica, "2" Baja Empresa.
struct TSituacion {
  int indice = 0;  // the state choice's index
  QString estado;  // ESTADO_PERSONA
  QString texto;   // SITUACION
};
TSituacion Situacion(int indice);

// A complete leaving date typed: the state it gives, or nullopt when the
// state stays (a temporary contract with a past date). A null date gives
// "En Activo".
std::optional<TSituacion> SituacionPorFechaBaja(const QDate& fecha_baja, bool indefinido, const QDate& hoy);

// The licence expiry computed when the validity edit is left, only when no
// expiry is filled in yet: the renewal (or, without one, the issue) plus
// the validity in years; nullopt: leave the field alone (an expiry already
// there, or a validity below 1); a null date: clear it (no dates at all).
std::optional<QDate> CaducidadPermisoCalculada(const std::optional<QDate>& actual, const QDate& expedicion,
                                               const QDate& renovacion, int validez);

// The photo stored when none was chosen: "SinFoto.jpg" when that file is in
// the pictures folder, else "Imagen.jpg" when that one is, else empty.
QString FotoPorDefecto(const QString& carpeta_imagenes);
// The picture shown for a person: the file `camino` + `foto` when it
// exists, else the default picture of the pictures folder; empty when
// there is none.
QString RutaFotoPersona(const QString& camino, const QString& foto, const QString& carpeta_imagenes);

// Points above 15 are stored as 15.
inline int PuntosValidos(int puntos) { return puntos > 15 ? 15 : puntos; }

// ---- Editor -----------------------------------------------------------------

// The person editor's entry of the catalogue pattern (not one of the
// catalogue lists).
const TDefinicionCatalogo& DefinicionPersonal();

class TEditorPersonal : public TEditorCatalogo {
 public:
  TEditorPersonal(const calc::CalcContext& ctx, engine::TEngineTable& tabla);

  // "S_EMPRESA" and "S_CARGO" are the combo boxes' texts, "FOTO" the photo
  // chosen; an integer below 1 shows empty.
  QString Texto(const std::string& campo) const override;

  // Companies in use (Empre_Activa): the company combo box is enabled.
  bool EmpresaHabilitada() const;
  void ElegirEmpresa(int codigo);
  void ElegirCargo(int codigo);
  // The photo chosen in the picture dialog (folder and file).
  void ElegirFoto(const QString& carpeta, const QString& fichero);

  // The employment rules (while the row is being added or edited).
  void FijarFechaBaja(const QString& texto);
  void ElegirSituacion(int indice);
  void ElegirTipoContrato(bool indefinido);
  void FijarDuracion(const QString& texto);
  int IndiceSituacion() const { return situacion_; }
  bool DuracionVisible() const;
  // Leaving the validity edit of the licence.
  void SalirValidez();
  // The renewal, validity and expiry edits of the licence are enabled.
  bool PermisoHabilitado() const;
  // The expiries the documents get from the row as it stands (shown
  // read-only, copied into the row when it is saved).
  calc::TEstadoPersonal Calculados() const;
  // The picture the editor shows: the chosen photo when its file exists,
  // else the default picture of the pictures folder; empty for none.
  QString RutaFoto() const;

 protected:
  void TrasMostrar() override;
  bool PuedeAnadir() const override;
  void PrepararPost() override;
  bool TrasAnadir() override;
  void BorrarRegistro() override;
  QString PreguntaEliminar() const override;

 public:
  bool Aceptar() override;

 private:
  void EstadoAvisoPermiso();
  void ActualizarAvisos();

  int empresa_ = 0;
  QString nombre_empresa_;
  int cargo_ = 0;
  QString nombre_cargo_;
  QString foto_;
  QString camino_;
  int situacion_ = 0;
  QDate fecha_baja_inicial_;
  QString estado_inicial_;
  int duracion_recordada_ = 0;
};

// Deletes person `codigo`: the seven driver-document notice rows, the
// issued protective equipment (DatosEpi) and its notices (CaducaEpi), and
// the person's row where `tabla` stands on it, in one transaction.
void BorrarPersona(const calc::CalcContext& ctx, int codigo, engine::TEngineTable& tabla);

}  // namespace catalogos
