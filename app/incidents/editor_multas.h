// The fine editor ("Añadir Multa", "Editar Multa", "Eliminar Multa") and the
// documents linked to a fine ("Añadir Documento Vinculado" ...).
//
// A fine's identification (S_NIF) is its driver's NIF, else passport, else
// residence permit. Deleting a fine deletes its linked document rows (never
// the files) in the same transaction. A document row is saved with the
// fine's DOC_VIN flag set to "X" in one transaction (a fine another
// workstation holds refuses both); deleting the last document of a fine
// clears the flag in the same transaction. A document's path must name an
// existing file that fits the field and the tables' code page.
#pragma once

#include <QDate>
#include <QString>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "app/calc/calc_context.h"
#include "app/calc/calc_datos.h"

namespace incidencias {

inline constexpr int kAnchoRutaDocumento = 250;  // DocVinc.DOCUMENTO, Multas.ANVERSO

class TEditorMultas {
 public:
  struct TDatos {
    QDate Fecha;
    QString Expediente;
    double Importe = 0;
    int Conductor = 0;
    QString SConductor;  // cut to 40
    QString SNif, Anverso, Infraccion, Notas;
    bool operator==(const TDatos&) const = default;
  };

  // multa: the fine's CODIGO in modes 2 and 3.
  TEditorMultas(const calc::CalcContext& ctx, int modo, int vehiculo, int multa = 0);

  void Mostrar();
  int Modo() const { return modo_; }
  int Multa() const { return multa_; }
  QString Titulo() const { return titulo_; }
  bool DatosHabilitados() const { return modo_ != 3; }

  TDatos Datos;

  void ElegirConductor(int conductor);
  // The scanned document picked or typed; refused (message, false) when
  // the chosen-file check refuses it.
  bool ElegirAnverso(const QString& ruta);

  bool AceptarHabilitado() const;
  // True when the window closes.
  bool Aceptar();
  bool Aceptado() const { return aceptado_; }

  // Tests: runs inside the delete's transaction after the documents went.
  std::function<void()> TrasBorrarDocumentos;

 private:
  void Guardar();

  calc::CalcContext ctx_;
  int modo_;
  int vehiculo_;
  int multa_;
  QString titulo_;
  TDatos foto_;
  bool aceptado_ = false;
};

// A document linked to a fine.
struct TDocumentoVinculado {
  int Codigo = 0;
  QString Documento;
};
std::vector<TDocumentoVinculado> DocumentosMulta(const calc::CalcContext& ctx, int multa,
                                                 const std::string& tabla = "DocVinc");
// The documents of every fine of `tabla` by fine, each fine's as above.
std::map<int, std::vector<QString>> DocumentosMultas(const calc::CalcContext& ctx, const std::string& tabla);

class TEditorDocVinc {
 public:
  // documento: the DocVinc row's CODIGO in modes 2 and 3.
  TEditorDocVinc(const calc::CalcContext& ctx, int modo, int multa, int documento = 0);

  void Mostrar();
  QString Titulo() const { return titulo_; }
  bool DatosHabilitados() const { return modo_ != 3; }

  QString Documento;

  bool AceptarHabilitado() const { return modo_ != 1 || !Documento.trimmed().isEmpty(); }
  // True when the window closes; a refused path or a failure shows its
  // message and writes nothing.
  bool Aceptar();
  int Linea() const { return documento_; }

 private:
  calc::CalcContext ctx_;
  int modo_;
  int multa_;
  int documento_;
  QString titulo_;
};

}  // namespace incidencias
